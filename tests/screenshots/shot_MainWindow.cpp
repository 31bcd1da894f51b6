// The main window with the local colour-library page open: the call-out tab
// reaches the button that opened it.

#include "MainWindow.h"
#include "TestListPage.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

class shot_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

void shot_MainWindow::grab()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(QDir().mkpath(QStringLiteral(OMBREL_SCREENSHOT_DIR)));
    QFile style(QStringLiteral(OMBREL_SOURCE_DIR "/resources/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));

    FakeDataSource source(QStringLiteral("Database"));
    source.colorLibraries = {
        {QStringLiteral("Brand Colours"), QStringLiteral("Corporate palette"), GeneralListItem::E_ColorLibrary, false},
        {QStringLiteral("Archive 2024"), QStringLiteral("Frozen reference set"), GeneralListItem::E_ColorLibrary, true},
        {QStringLiteral("Cloud Inks"), QStringLiteral("Subscribed palette"), GeneralListItem::E_KolvaneLibrary, true},
    };
    AppExtensions extensions;
    extensions.localColorLibraries = [&source](QWidget* parent, DataSourceInterface*, DataSourceInterface*) {
        auto* page = new TestListPage(source, parent);
        page->Initialize(true);
        AppPage result;
        result.widget = page;
        result.list = page;
        result.dropHandler = page;
        return result;
    };

    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1418, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.form()->LocalColorLibrariesButton->click();
    QCoreApplication::processEvents();
    window.repaint();

    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/MainWindow-local-colour-libraries.png")));
}

QTEST_MAIN(shot_MainWindow)
#include "shot_MainWindow.moc"
