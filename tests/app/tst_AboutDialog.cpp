#include "AboutDialog.h"
#include "ui_AboutDialog.h"

#include <QApplication>
#include <QEvent>
#include <QTest>

// The About box: the version line, the brand notice with its signs, the two
// logos and the fixed form, also after a language change.
class tst_AboutDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formAndTexts();
};

void tst_AboutDialog::initTestCase()
{
    // The program's font (its style sheet names it).
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    // As the program sets it: the version keeps its trailing blank.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.7 "));
}

void tst_AboutDialog::formAndTexts()
{
    QWidget parent;
    AboutDialog about(&parent);
    QCOMPARE(about.parentWidget(), &parent);
    QVERIFY(!about.isModal());
    QVERIFY(!(about.windowFlags() & Qt::WindowContextHelpButtonHint));
    // At least the form's size, grown where the notice needs it.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.width(), 640);
    QVERIFY(about.height() >= 480);
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));

    const QString versionLine = QStringLiteral("Morvex Ombrel\u2122 Manager 1.7  (build 3814)");
    Ui::AboutDialog* form = about.form();
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(form->ApplicationLabel->text(), versionLine);
        const QString notice = form->licenceTextLabel->text();
        QVERIFY(notice.contains(QStringLiteral("Copyright \u00a9 Morvex")));
        QVERIFY(notice.contains(QStringLiteral("Kolvane\u2122")));
        QVERIFY(!notice.contains(QLatin1Char('%')));
        QVERIFY(notice.endsWith(QStringLiteral("All rights reserved. ")));
        QVERIFY(form->licenceTextLabel->wordWrap());
        // The logos at their own size, not scaled into their places.
        QCOMPARE(form->label_2->pixmap(Qt::ReturnByValue).size(), QSize(551, 161));
        QCOMPARE(form->label_3->pixmap(Qt::ReturnByValue).size(), QSize(191, 41));
        QVERIFY(!form->label_2->hasScaledContents());
        // The notice's text fits inside its label, and the label inside the box.
        QLabel* label = form->licenceTextLabel;
        const QRect text = label->fontMetrics().boundingRect(QRect(0, 0, label->contentsRect().width(), 10000),
                                                             Qt::TextWordWrap, notice);
        QVERIFY2(text.height() <= label->contentsRect().height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(text.height()).arg(label->contentsRect().height())));
        QVERIFY(about.rect().contains(label->geometry()));

        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&about, &change);
    }
}

QTEST_MAIN(tst_AboutDialog)
#include "tst_AboutDialog.moc"
