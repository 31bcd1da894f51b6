#include "HelpBrowser.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The help window without its web view: the choice of the documentation
// folder for a language, and the window's own settings.
class tst_HelpBrowser : public QObject
{
    Q_OBJECT

private slots:
    void pageFolderForLanguage_data();
    void pageFolderForLanguage();
    void windowStandsAlone();
};

void tst_HelpBrowser::pageFolderForLanguage_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("folder");

    const QStringList english = {"en"};
    QTest::newRow("language code folder") << QStringList{"en", "de"} << "de_DE" << "de";
    QTest::newRow("whole locale folder first") << QStringList{"en", "de", "de_DE"} << "de_DE" << "de_DE";
    QTest::newRow("neither") << english << "de_DE" << "en";
    QTest::newRow("no underscore") << QStringList{"en", "fr"} << "fr" << "fr";
    QTest::newRow("english") << english << "en" << "en";
    QTest::newRow("empty setting") << english << "" << "en";
    // Settings that would lead out of the documentation folder get English.
    QTest::newRow("parent folders") << QStringList{"en", "../../x"} << "../../x" << "en";
    QTest::newRow("slash") << QStringList{"en", "de"} << "de/../../../etc" << "en";
    QTest::newRow("dot dot") << QStringList{"en"} << ".." << "en";
    QTest::newRow("backslash") << QStringList{"en"} << "de\\..\\x" << "en";
}

void tst_HelpBrowser::pageFolderForLanguage()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, language);
    QFETCH(QString, folder);

    QTemporaryDir dir;
    const QString application = dir.filePath(QStringLiteral("app/bin"));
    const QString documentation = application + QStringLiteral("/documentation");
    for (const QString& name : folders) {
        // Folders named from the bad settings are made where those settings
        // point, to show that they are not used.
        const QString path = QDir::cleanPath(documentation + QStringLiteral("/Zelotrak_HELP_") + name);
        QVERIFY(QDir().mkpath(path));
        QFile page(path + QStringLiteral("/index.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
    }

    const QString path = HelpBrowser::PagePath(application, language, QStringLiteral("index.html"));
    QCOMPARE(path, documentation + QStringLiteral("/Zelotrak_HELP_") + folder + QStringLiteral("/index.html"));
    QVERIFY(path.startsWith(documentation + QLatin1Char('/')));
}

void tst_HelpBrowser::windowStandsAlone()
{
    QWidget mainWindow;
    HelpBrowser browser(&mainWindow);
    QVERIFY(!browser.parent());
    QVERIFY(!browser.isModal());
    QCOMPARE(browser.windowModality(), Qt::NonModal);
    QVERIFY(!browser.testAttribute(Qt::WA_QuitOnClose));
    QVERIFY(!(browser.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(browser.size(), QSize(801, 814));
    QVERIFY(!browser.windowIcon().isNull());
    QCOMPARE(browser.windowTitle(), QStringLiteral("Help"));
    // The web engine is loaded only with the first page shown: the shell
    // itself does not link it.
    QVERIFY(!browser.webView());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libQt5WebEngine"));

    browser.setWindowTitle(QStringLiteral("changed"));
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&browser, &change);
    QCOMPARE(browser.windowTitle(), QStringLiteral("Help"));
}

QTEST_MAIN(tst_HelpBrowser)
#include "tst_HelpBrowser.moc"
