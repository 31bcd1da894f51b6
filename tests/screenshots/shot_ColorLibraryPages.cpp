// The main window with both colour-library pages open: the local page with an
// imported CxF3 library and a library of the program's own, beside the
// instrument page holding copies of both, each showing its first library's
// colours with their data icons and swatches.

#include "ColorLibrariesForm.h"
#include "ColorLibraryPageFixture.h"
#include "CommandChannel.h"
#include "LibraryFileManager.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "SpectroTestAccess.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTableView>
#include <QtTest>

class shot_ColorLibraryPages : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

void shot_ColorLibraryPages::grab()
{
    ScreenshotSupport::useProgramStyle();

    ColorLibraryPageFixture::Sides sides;
    QString error;
    QVERIFY2(sides.open(&error), qPrintable(error));
    QVERIFY(sides.empty());

    // An imported file on both sides, and a library of typed L*a*b* values.
    Ombrel::ColorLibrary imported;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(
        imported, QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/Spot.Colors.cxf")));
    imported.setName(QStringLiteral("Spot"));
    QString name = imported.name();
    QVERIFY(sides.local.DidSetColorLibrary(imported, name));
    QVERIFY(sides.instrument.DidSetColorLibrary(imported, name));
    const QStringList inks{"Process Cyan", "Process Magenta", "Process Yellow", "Warm Red", "Reflex Blue", "Green 354"};
    QVERIFY(sides.addLocal(QStringLiteral("Press Inks"), inks));
    QVERIFY(sides.addOnInstrument(QStringLiteral("Press Inks"), inks));

    AppExtensions extensions;
    extensions.localColorLibraries = ColorLibrariesForm::pageMaker(nullptr);
    extensions.deviceColorLibraries = ColorLibrariesForm::pageMaker(nullptr);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1418, 821);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The instrument side shows once an instrument is connected.
    window.form()->DeviceGroup->show();
    window.form()->LocalColorLibrariesButton->click();
    window.form()->DeviceColorLibrariesButton->click();
    QCoreApplication::processEvents();

    const QList<ColorLibrariesForm*> pages = window.findChildren<ColorLibrariesForm*>();
    QCOMPARE(pages.size(), 2);
    for (ColorLibrariesForm* page : pages) {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
        QVERIFY(list->count() >= 2);
        list->setCurrentRow(list->count() - 1);
        QTRY_VERIFY2(page->detailTable()->model() && page->detailTable()->model()->rowCount() > 0,
                     qPrintable(page->dataSource()->SourceName()));
    }
    QCoreApplication::processEvents();
    window.repaint();

    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/ColorLibraryPages.png")));
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

QTEST_MAIN(shot_ColorLibraryPages)
#include "shot_ColorLibraryPages.moc"
