// F1 in the job-template builder on a real display: the editor's own help
// window opens application-modal on the editor's page, above the modal
// builder, and goes with the editor.

#include "HelpBrowser.h"
#include "IdleLeakCheck.h"
#include "JobTemplate.h"
#include "JobTemplateControlForm.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>

class tst_JobTemplateHelp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void f1OpensTheEditorsPage();
};

void tst_JobTemplateHelp::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"), "needs a real X display");
}

void tst_JobTemplateHelp::f1OpensTheEditorsPage()
{
    auto* host = new QDialog;
    host->setWindowModality(Qt::ApplicationModal);
    auto* form = new JobTemplateControlForm(host);
    (new QVBoxLayout(host))->addWidget(form);
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Help"));
    form->Initialize(jobTemplate, nullptr);
    host->show();
    QVERIFY(QTest::qWaitForWindowActive(host));
    QVERIFY(!form->helpBrowser());

    QTest::keyClick(host, Qt::Key_F1);
    QPointer<HelpBrowser> help = form->helpBrowser();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowModality(), Qt::ApplicationModal);
    QCOMPARE(QApplication::activeModalWidget(), help.data());
    QVERIFY(help->webView());
    const auto shown = [&help] {
        if (auto* text = qobject_cast<QTextBrowser*>(help->webView()))
            return text->source().toLocalFile();
        return help->webView()->property("url").toUrl().toLocalFile();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(shown().endsWith(QLatin1String("/documentation/Zelotrak_HELP_en/ld_jobtemplates.html")),
                              qPrintable(shown()), 30000);
    QVERIFY(QFile::exists(shown()));
    // It takes input above the modal builder.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(help.data()));

    // A second F1 shows the same window.
    help->hide();
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(host));
    QTest::keyClick(host, Qt::Key_F1);
    QCOMPARE(form->helpBrowser(), help.data());
    QVERIFY(help->isVisible());

    delete host;
    QVERIFY(!help);
}

int main(int argc, char* argv[])
{
    HelpBrowser::PrepareApplication();
    QApplication app(argc, argv);
    tst_JobTemplateHelp test;
    const int failures = QTest::qExec(&test, argc, argv);
    // The web view's threads and GL driver: see IdleLeakCheck.
    IdleLeakCheck::run();
    return failures;
}
#include "tst_JobTemplateHelp.moc"
