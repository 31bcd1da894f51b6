// The colour entry dialog with a colour picked from a local library and after
// a measurement in four conditions, a gallery of its tiles (tolerance tiles of
// each kind, colour data tiles, one with its delete button showing) and the
// tolerance choice.

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataViewButton.h"
#include "ColorEntryDialog.h"
#include "ColorLibraryPageFixture.h"
#include "DeleteButton.h"
#include "JobTemplateColor.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "ToleranceSelectionDialog.h"
#include "ToleranceViewButton.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QtTest>

using namespace ColorLibraryPageFixture;

namespace {

// The values are numbered from 1 in list order: {2, 1, 1} sets value 1 to 2 and values 2 and 3 to
// 1. Positions past the end of the list are not set here. The illuminant, filter, white base,
// density status and wavelength are the same for every type, so two tiles differ by type, colour
// type and values alone.
Tolerance tolerance(Tolerance::EToleranceType type, std::initializer_list<double> values,
                    Ombrel::EColorType colorType = Ombrel::ColorTypeNone)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.SetToleranceColorType(colorType);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = Ombrel::FilterM1;
    t.WhiteBase = Ombrel::WhiteBaseAbsolute;
    t.DensityStatus = Ombrel::DensityStatusT;
    t.SpectralWavelength = 560;
    int i = 1;
    for (double value : values)
        t.SetValue(i++, value);
    return t;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. There is no init or cleanup slot
// between them, so what one slot leaves in m_sides, such as the stored Brand Inks library, is
// still there for the next. save is declared outside the slots section, which keeps it from being
// run as a test.
class shot_ColorEntry : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { Prompt::setAnswerer(nullptr); }
    void tileGallery();
    void dialogWithAPickedColour();
    void dialogAfterAMeasurement();
    void toleranceChoice();
    void dialogAfterAddTolerance();

private:
    void save(QWidget* window, const QString& name);
    Sides m_sides;
    // The dialogs' ancestor, as the program's main window is theirs: the
    // program's style gives labels their colour under it.
    QMainWindow m_window;
};

// A check that fails in this slot makes Qt Test skip the picture slots, so no picture is taken
// without the opened sides.
void shot_ColorEntry::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
    QVERIFY(m_sides.empty());
    ScreenshotSupport::useProgramStyle();
}

void shot_ColorEntry::save(QWidget* window, const QString& name)
{
    ScreenshotSupport::save(window, name);
}

void shot_ColorEntry::tileGallery()
{
    QWidget gallery;
    // The style sheet's #gallery selector matches this object name. It limits the dark background
    // to the gallery itself; a rule without a selector would reach the child tiles as well.
    gallery.setObjectName(QStringLiteral("gallery"));
    gallery.setStyleSheet(QStringLiteral("#gallery { background: rgb(40, 40, 40); }"));
    DeleteableViewButton::styleTilesIn(&gallery);
    auto* grid = new QGridLayout(&gallery);
    using T = Tolerance;
    const QList<Tolerance> kinds{tolerance(T::ToleranceDLab, {2, 1, 1}),
                                tolerance(T::ToleranceDE00, {2, 1, 1, 1}),
                                tolerance(T::ToleranceDEcmc, {1.5, 2, 1}),
                                tolerance(T::ToleranceDDensity, {0.1, 0.1, 0.1, 0.15, 0.05, 520}),
                                tolerance(T::ToleranceDDensity, {0.1, 0.12}, Ombrel::ColorTypeOverprint),
                                tolerance(T::ToleranceDSpectralDensity, {0.08}),
                                tolerance(T::ToleranceDTrapping, {5}),
                                tolerance(T::ToleranceG7Gray, {1.5, 2})};
    // Four tiles to a row: index 5 goes to row 1, column 1. The eight kinds fill rows 0 and 1, and
    // the colour data tiles start at row 2, so a ninth kind would share a cell with them unless
    // that offset moves too.
    for (int i = 0; i < kinds.size(); ++i) {
        auto* tile = new ToleranceViewButton(&gallery);
        tile->Initialize(kinds.at(i));
        tile->firstInkLabel = QStringLiteral("C");
        tile->secondInkLabel = QStringLiteral("M");
        grid->addWidget(tile, i / 4, i % 4);
    }
    // Static, so that the colour outlives the gallery and its tiles: a plain local declared after
    // the gallery would be destroyed before it. The same holds for the patches below.
    static Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Orange 021"));
    Ombrel::ColorLibraryColor::ColorDataLabLch lab(QVector<double>{62, 48, 70});
    lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    // The same Lab values are stored for M0 and M2, and density for M1, so this one colour
    // supplies both measurement tiles and the standard tile.
    color.setColorData(lab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(lab, Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    Ombrel::ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1));
    color.setColorData(density, Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    color.addTolerance(kinds.first());
    // The overprint gets no data of its own and the grey gets just its nominal 50 percent; their
    // tiles are handed the two inks and the paper beside them.
    static Ombrel::JobTemplateColor cyan, magenta, overprint, grey, paper;
    cyan.setName(QStringLiteral("Cyan"));
    magenta.setName(QStringLiteral("Magenta"));
    Ombrel::ColorLibraryColor::ColorDataLabLch cyanLab(QVector<double>{55, -37, -50});
    cyanLab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    cyan.setColorData(cyanLab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    Ombrel::ColorLibraryColor::ColorDataLabLch magentaLab(QVector<double>{48, 74, -3});
    magentaLab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    magenta.setColorData(magentaLab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    Ombrel::ColorLibraryColor::ColorDataLabLch paperLab(QVector<double>{95, 0, -2});
    paperLab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    paper.setColorData(paperLab, Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    grey.patch().percentageNominal = 50;

    QList<ColorDataViewButton*> tiles;
    // Three tiles to a row below the tolerance tiles: index 4 goes to row 3, column 1.
    for (int i = 0; i < 6; ++i) {
        auto* tile = new ColorDataViewButton(&gallery);
        tile->setFixedSize(200, 50);
        tiles << tile;
        grid->addWidget(tile, 2 + i / 3, i % 3, 1, 1);
    }
    tiles[0]->InitializeMeasurement(Ombrel::ColorSpaceLab, color);
    tiles[1]->InitializeMeasurement(Ombrel::ColorSpaceDensity, color);
    tiles[2]->InitializeStandard(color);
    tiles[3]->InitializeOverprint(overprint, &cyan, &magenta);
    tiles[4]->InitializeGrayBalance(grey, &paper);
    tiles[5]->InitializeColor(cyan);
    // The enter event is sent by hand, so the delete button's appearance does not depend on where
    // the pointer is. sendEvent delivers it before returning, which is why an event on the stack
    // will do.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(tiles[1], &enter);
    save(&gallery, QStringLiteral("ColorEntry-tiles.png"));
}

void shot_ColorEntry::dialogWithAPickedColour()
{
    Ombrel::ColorLibrary library;
    fill(library, QStringLiteral("Brand Inks"), {"Orange 021", "Reflex Blue", "Warm Red"});
    // The spectrum and the three tolerances are added through this pointer before the library is
    // stored, so that they are part of what the dialog later picks from.
    Ombrel::ColorLibraryColor* picked = library.colors().first();
    Ombrel::ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>{
        0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.06, 0.07, 0.08, 0.1,  0.15, 0.25,
        0.4,  0.55, 0.68, 0.76, 0.8,  0.82, 0.83, 0.84, 0.85, 0.85, 0.85, 0.86, 0.86, 0.86, 0.86});
    spectrum.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    picked->setColorData(spectrum, Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
    picked->addTolerance(tolerance(Tolerance::ToleranceDE00, {2, 1, 1, 1}));
    picked->addTolerance(tolerance(Tolerance::ToleranceDLab, {2, 1, 1}));
    picked->addTolerance(tolerance(Tolerance::ToleranceDE, {3}));
    QString name = library.name();
    QVERIFY(m_sides.local.DidSetColorLibrary(library, name));

    ColorEntryDialog dialog(&m_window);
    dialog.Initialize();
    // The answers have to be in place before the click, because the library and colour are chosen
    // within that call: the edited colour is compared straight after it.
    m_sides.answers({"Ok|ListWidget=Brand Inks|detailTable=Orange 021"});
    dialog.on_colorLibrariesButton_clicked();
    Prompt::setAnswerer(nullptr);
    // A pick that went wrong ends the slot here, before a picture of the wrong colour is written.
    QCOMPARE(dialog.editedColor()->name(), QStringLiteral("Orange 021"));
    save(&dialog, QStringLiteral("ColorEntry-dialog.png"));
    dialog.hide();
}

void shot_ColorEntry::dialogAfterAMeasurement()
{
    ColorEntryDialog dialog(&m_window);
    dialog.Initialize();
    dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"))->setText(QStringLiteral("Process Cyan"));
    // The measurement is triggered first and then fetched by a direct call, so the checks below
    // need no waiting.
    m_sides.sim.TriggerMeasurement();
    dialog._CheckForData();
    QCOMPARE(dialog.dataTiles().size(), 1);
    // One tile stands for all four conditions, so the tile count alone would not show a missing
    // one. The loop counts through the enumerators from M0 to M3 as integers.
    for (int condition = Ombrel::FilterM0; condition <= Ombrel::FilterM3; ++condition)
        QVERIFY(dialog.editedColor()->HasReflectanceData(Ombrel::EFilter(condition)));
    save(&dialog, QStringLiteral("ColorEntry-measured.png"));
    dialog.hide();
}

void shot_ColorEntry::toleranceChoice()
{
    // The dialog is shown by save and not executed, so nothing has to answer it; it goes away at
    // the end of the slot.
    ToleranceSelectionDialog dialog(&m_window);
    save(&dialog, QStringLiteral("ColorEntry-choice.png"));
}

// A tolerance added while the dialog is open: its tile shows whole.
void shot_ColorEntry::dialogAfterAddTolerance()
{
    ColorEntryDialog dialog(&m_window);
    dialog.Initialize();
    dialog.findChild<QLineEdit*>(QStringLiteral("designationLineEdit"))->setText(QStringLiteral("Warm Red"));
    // The dialog has to be on screen before the tolerances are added. Added earlier, they would be
    // part of its first layout, and the picture would not show how an open dialog makes room for
    // them.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.addTolerance(tolerance(Tolerance::ToleranceDE00, {2, 1, 1, 1}));
    dialog.addTolerance(tolerance(Tolerance::ToleranceDSpectralDensity, {0.08}));
    QCOMPARE(dialog.toleranceTiles().size(), 2);
    save(&dialog, QStringLiteral("ColorEntry-added-tolerance.png"));
    dialog.hide();
}

QTEST_MAIN(shot_ColorEntry)
#include "shot_ColorEntry.moc"
