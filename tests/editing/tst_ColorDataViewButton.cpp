/*
 * Checks which elements a colour tile puts into its layout for each kind of content, and that
 * filling it again leaves neither old elements nor changed pixels. The data-driven tests build a
 * colour with a few helpers, call one of the tile's Initialize methods and compare the layout,
 * turned into a list of short strings, with the expected list. The last test goes past the layout:
 * it shows the tile in a window and compares its picture before and after a refill. The tests
 * share no state, since each builds its own colours and tile.
 */
#include "ColorDataDensity.h"
#include "OnScreenPixels.h"
#include "ColorDataLabLch.h"
#include "ColorDataDoubles.h"
#include "ColorDataViewButton.h"
#include "ColorPatch.h"
#include "ColorSpecification.h"
#include "JobTemplateColor.h"
#include "KolvaneColorLibrary.h"
#include "KolvaneController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSpacerItem>
#include <QtTest>

// The elements of the colour data tile, read from its layout left to right.
class tst_ColorDataViewButton : public QObject
{
    Q_OBJECT

private slots:
    void patchTiles_data();
    void patchTiles();
    void measurementTiles_data();
    void measurementTiles();
    void standardTile();
    void cloudLogo_data();
    void cloudLogo();
    void clearTwice();
    void refilledOnScreen_data();
    void refilledOnScreen();
};

namespace {

// "S" a stretch, "_20" a spacing, "swatch", "icon:<file>", "text:<text>".
QStringList elements(const ColorDataViewButton& tile)
{
    // Walks the layout itself rather than the child widgets, so the order, the stretches and any
    // doubled element show up in the comparison.
    QStringList result;
    QLayout* layout = tile.elementLayout();
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Told apart by the width hint alone: exactly 20 pixels reads as "_20", every other spacer
        // as a stretch.
        if (QSpacerItem* spacer = item->spacerItem()) {
            result << (spacer->sizeHint().width() == 20 ? QStringLiteral("_20") : QStringLiteral("S"));
        } else if (qobject_cast<ColorPatch*>(item->widget())) {
            result << QStringLiteral("swatch");
        } else if (auto* label = qobject_cast<QLabel*>(item->widget())) {
            // A label without the "iconPath" property yields an empty string here and so counts as
            // text. For an icon only the part after the last slash is kept, which leaves the
            // folder out of the expected lists.
            const QString icon = label->property("iconPath").toString();
            result << (icon.isEmpty() ? QStringLiteral("text:") + label->text()
                                      : QStringLiteral("icon:") + icon.section(QLatin1Char('/'), -1));
        } else {
            // An unforeseen item still takes a place in the list, so it fails the comparison
            // instead of passing unnoticed.
            result << QStringLiteral("?");
        }
    }
    return result;
}

void addDensity(Ombrel::ColorLibraryColor& color, Ombrel::EFilter filter, const QString& device = QString())
{
    // No density value is set: the tiles under test depend on the colour space, the filter and the
    // device model of the specification.
    Ombrel::ColorLibraryColor::ColorDataDensity density;
    auto spec = Ombrel::DefaultColorSpecification(filter);
    spec->setDeviceModel(device);
    density.setSpecification(spec);
    color.setColorData(density, filter, Ombrel::ColorSpaceDensity);
}

void addLab(Ombrel::ColorLibraryColor& color, Ombrel::EFilter filter, const QString& device = QString())
{
    // The three numbers are arbitrary; what counts for the tile is that the colour holds Lab data
    // under this filter.
    Ombrel::ColorLibraryColor::ColorDataLabLch lab(QVector<double>{50, 20, -10});
    auto spec = Ombrel::DefaultColorSpecification(filter);
    spec->setDeviceModel(device);
    lab.setSpecification(spec);
    color.setColorData(lab, filter, Ombrel::ColorSpaceLab);
}

Ombrel::JobTemplateColor namedPatch(const QString& name)
{
    Ombrel::JobTemplateColor patch;
    patch.setName(name);
    addLab(patch, Ombrel::FilterM0);
    return patch;
}

} // namespace

void tst_ColorDataViewButton::patchTiles_data()
{
    QTest::addColumn<QString>("kind");
    // The measured percentage. With 0 the tile falls back to the nominal 50 and shows "50%"; with
    // 48 it shows "48%".
    QTest::addColumn<int>("real");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("withTolerance");
    QTest::addColumn<QStringList>("expected");
    // Stands in the place of the "_20" spacing when the colour has a tolerance, so the list keeps
    // its length of nine either way.
    const QString tol = QStringLiteral("icon:COM_ICN_STD_TOL_30px_SELECTED.png");
    const QString notes = QStringLiteral("icon:COM_ICN_STD_NOTES_30px_DEFAULT.png");
    QTest::newRow("grey balance, nominal") << "grey" << 0 << "" << false
                                           << QStringList{"S", "swatch", "S", "text:50%", "S", notes, "S", "_20", "S"};
    QTest::newRow("grey balance, real 48") << "grey" << 48 << "" << true
                                           << QStringList{"S", "swatch", "S", "text:48%", "S", notes, "S", tol, "S"};
    // A device model in the specification turns the notes icon into the Lab icon; the text joins
    // the first letters of Cyan and Magenta.
    QTest::newRow("overprint, device") << "overprint" << 0 << "Ombrel" << false
                                       << QStringList{"S", "swatch", "S", "text:C+M", "S", "icon:LabIcon.png", "S",
                                                      "_20", "S"};
    // The second ink is passed as a null pointer, and its letter becomes a question mark.
    QTest::newRow("overprint, missing ink") << "overprint, one ink" << 0 << "" << false
                                            << QStringList{"S", "swatch", "S", "text:C+?", "S", notes, "S", "_20",
                                                           "S"};
    // Without colour data the icon and the stretch after it are both missing, which leaves seven
    // elements instead of nine.
    QTest::newRow("tint without data") << "tint" << 0 << "" << false
                                       << QStringList{"S", "swatch", "S", QString("text:<pre>%1</pre>").arg(QChar(0x2248)),
                                                      "S", "_20", "S"};
}

void tst_ColorDataViewButton::patchTiles()
{
    QFETCH(QString, kind);
    QFETCH(int, real);
    QFETCH(QString, device);
    QFETCH(bool, withTolerance);
    QFETCH(QStringList, expected);
    // The tile refers to the patch by pointer, as the last comparison shows. The colours are
    // therefore declared before the tile and destroyed after it.
    Ombrel::JobTemplateColor paper = namedPatch(QStringLiteral("Paper"));
    Ombrel::JobTemplateColor cyan = namedPatch(QStringLiteral("Cyan"));
    Ombrel::JobTemplateColor magenta = namedPatch(QStringLiteral("Magenta"));
    Ombrel::JobTemplateColor patch;
    if (kind != QLatin1String("tint"))
        addLab(patch, Ombrel::FilterM0, device);
    patch.patch().percentageNominal = 50;
    patch.patch().percentage = real;
    if (withTolerance) {
        // A type without any limit is enough for the tile to show the tolerance icon.
        Tolerance t;
        t.SetToleranceType(Tolerance::ToleranceDE);
        patch.addTolerance(t);
    }
    ColorDataViewButton tile;
    if (kind == QLatin1String("grey"))
        tile.InitializeGrayBalance(patch, &paper);
    else if (kind == QLatin1String("overprint"))
        tile.InitializeOverprint(patch, &cyan, &magenta);
    else if (kind == QLatin1String("overprint, one ink"))
        tile.InitializeOverprint(patch, &cyan, nullptr);
    else
        tile.InitializeTint(patch, &cyan, &paper);
    QCOMPARE(elements(tile), expected);
    // Compares addresses: the tile must point to the caller's own patch and not to a copy. The
    // cast gives both sides the same pointer type.
    QCOMPARE(tile.color, static_cast<Ombrel::ColorLibraryColor*>(&patch));
}

void tst_ColorDataViewButton::measurementTiles_data()
{
    // Holds an EColorSpace as a plain int, which the test casts back.
    QTest::addColumn<int>("space");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<QStringList>("expected");
    // Whether the tile fills its background. Of the two rows with a cloud colour only the Lab one
    // does, so the cloud flag alone does not decide it.
    QTest::addColumn<bool>("grey");
    QTest::newRow("density M0 M2, notes") << int(Ombrel::ColorSpaceDensity) << "" << false
                                          << QStringList{"text:D", "text:M0 M2",
                                                         "icon:COM_ICN_STD_NOTES_30px_DEFAULT.png"}
                                          << false;
    QTest::newRow("density M0 M2, device") << int(Ombrel::ColorSpaceDensity) << "Ombrel" << false
                                           << QStringList{"text:D", "text:M0 M2", "icon:Device_Profile_button.png"}
                                           << false;
    QTest::newRow("Lab of a cloud colour") << int(Ombrel::ColorSpaceLab) << "" << true
                                           << QStringList{"icon:LabIcon.png", "text:M1",
                                                          "icon:COM_ICN_STD_NOTES_30px_DEFAULT.png"}
                                           << true;
    QTest::newRow("density of a cloud colour") << int(Ombrel::ColorSpaceDensity) << "" << true
                                               << QStringList{"text:D", "text:M0 M2",
                                                              "icon:COM_ICN_STD_NOTES_30px_DEFAULT.png"}
                                               << false;
}

void tst_ColorDataViewButton::measurementTiles()
{
    QFETCH(int, space);
    QFETCH(QString, device);
    QFETCH(bool, cloud);
    QFETCH(QStringList, expected);
    QFETCH(bool, grey);
    Ombrel::ColorLibraryColor color;
    color.setCloudColor(cloud);
    // Density under M0 and M2 must appear in one tile as "M0 M2". Only M0 gets the device model,
    // so the device row also shows that one condition with a device is enough for the device icon.
    addDensity(color, Ombrel::FilterM0, device);
    addDensity(color, Ombrel::FilterM2);
    addLab(color, Ombrel::FilterM1, device);
    ColorDataViewButton tile;
    tile.InitializeMeasurement(Ombrel::EColorSpace(space), color);
    QCOMPARE(elements(tile), expected);
    QCOMPARE(int(tile.colorSpace), space);
    QCOMPARE(tile.autoFillBackground(), grey);
}

void tst_ColorDataViewButton::standardTile()
{
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Orange 021"));
    addLab(color, Ombrel::FilterM0);
    ColorDataViewButton tile;
    tile.InitializeStandard(color);
    // The whole name until a layout gives the tile its width; the pointer shows it whole.
    QCOMPARE(elements(tile),
             (QStringList{"S", "swatch", "S", "text:Orange 021", "S", "icon:LabIcon.png", "S", "_20", "S"}));
    QCOMPARE(tile.toolTip(), QStringLiteral("Orange 021"));
    color.setName(QStringLiteral("Or"));
    // Refills the same tile. Index 3 is the text after stretch, swatch and stretch; had the new
    // elements been appended to the old ones, it would still read "Orange 021".
    tile.InitializeStandard(color);
    QCOMPARE(elements(tile).at(3), QStringLiteral("text:Or"));
    QCOMPARE(tile.toolTip(), QStringLiteral("Or"));
}

void tst_ColorDataViewButton::cloudLogo_data()
{
    QTest::addColumn<bool>("controller");
    QTest::addColumn<QString>("guid");
    QTest::addColumn<QString>("logo");
    // Must equal the GUID that the palette loader in the test below gives its colour, or the "in
    // the cache" row finds nothing.
    const QString cached = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    QTest::newRow("no controller") << false << cached << "icon:Kolvane logo-BW.png";
    QTest::newRow("in the cache") << true << cached << "icon:Kolvane logo-tiny-30px.png";
    QTest::newRow("not in the cache") << true << "11111111-2222-3333-4444-555555555555"
                                      << "icon:Kolvane logo-BW.png";
}

void tst_ColorDataViewButton::cloudLogo()
{
    QFETCH(bool, controller);
    QFETCH(QString, guid);
    QFETCH(QString, logo);
    // Exists only in the rows that ask for a controller and is destroyed at the end of each row,
    // so "no controller" really runs without one. The tile is not handed the controller by the
    // test.
    std::unique_ptr<KolvaneController> cache;
    if (controller) {
        cache.reset(new KolvaneController);
        // Takes the place of a real palette load and supplies a single colour with the known GUID.
        cache->setPaletteLoader([](Ombrel::KolvaneColorLibrary& library, const QString&) {
            auto* color = new Ombrel::ColorLibraryColor;
            color->setName(QStringLiteral("Cached"));
            color->setGuid(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
            library.AddColor(color);
            return true;
        });
        // Asking for a palette runs the loader, which has to happen before the tile looks up the
        // logo.
        QVERIFY(cache->ColorLibrary(QStringLiteral("P1")));
    }
    Ombrel::ColorLibraryColor color;
    color.setCloudColor(true);
    color.setGuid(guid);
    addLab(color, Ombrel::FilterM0);
    ColorDataViewButton tile;
    tile.InitializeColor(color);
    // This kind of tile has no name text, and without a tolerance nothing stands between the last
    // two stretches, not even the "_20" spacing of the other kinds.
    QCOMPARE(elements(tile), (QStringList{"S", logo, "S", "icon:LabIcon.png", "S", "S"}));
}

void tst_ColorDataViewButton::clearTwice()
{
    Ombrel::ColorLibraryColor color;
    addLab(color, Ombrel::FilterM0);
    ColorDataViewButton tile;
    // Clearing a tile that was never filled must be harmless.
    tile.Clear();
    QVERIFY(elements(tile).isEmpty());
    tile.InitializeMeasurement(Ombrel::ColorSpaceLab, color);
    // The second fill has to replace the first: three elements, not six.
    tile.InitializeMeasurement(Ombrel::ColorSpaceLab, color);
    QCOMPARE(elements(tile).size(), 3);
    tile.Clear();
    tile.Clear();
    QVERIFY(elements(tile).isEmpty());
    // Clearing also resets what the tile refers to, so it holds no pointer to a colour that may be
    // gone.
    QVERIFY(!tile.color);
    QCOMPARE(int(tile.colorSpace), 0);
}

void tst_ColorDataViewButton::refilledOnScreen_data()
{
    QTest::addColumn<bool>("standard");
    QTest::addColumn<bool>("tolerance");
    QTest::newRow("colour") << false << false;
    QTest::newRow("colour with a tolerance") << false << true;
    QTest::newRow("standard with a tolerance") << true << true;
}

// A tile on screen filled again with the same colour, as the job-template
// editor refills its paper tile whenever the template changes, looks as it
// did: its new elements, shown and laid out one by one inside the tile's
// drop shadow, leave no lighter blocks of its translucent face between them.
// The pixels are those of the window's backing store, which the screen shows;
// a grab of the tile would paint it afresh and hide such faults.
void tst_ColorDataViewButton::refilledOnScreen()
{
    QFETCH(bool, standard);
    QFETCH(bool, tolerance);
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Orange"));
    addLab(color, Ombrel::FilterM0);
    if (tolerance) {
        Tolerance limit;
        limit.SetToleranceType(Tolerance::ToleranceDE);
        limit.SetValue(1, 2.0);
        color.addTolerance(limit);
    }
    // A dark window behind the tile, as in the program.
    QWidget window;
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(38, 40, 44));
    window.setPalette(dark);
    // The window owns the layout and, through it, the tile. Both go when the window leaves the
    // scope.
    auto* layout = new QHBoxLayout(&window);
    auto* tile = new ColorDataViewButton;
    // A fixed size keeps the refill from resizing the tile, so the two pictures cover the same
    // area.
    tile->setFixedSize(220, 30);
    layout->addWidget(tile);
    // Applied once, before the first fill; the elements created by the refill must look right
    // without a second call.
    DeleteableViewButton::styleTilesIn(&window);
    const auto fill = [&]() { standard ? tile->InitializeStandard(color) : tile->InitializeColor(color); };
    fill();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Comes before each of the two grabs, so that both show a finished picture.
    OnScreenPixels::settle();
    const QImage before = OnScreenPixels::of(window, *tile);
    QVERIFY(!before.isNull());
    // The grab holds the tile: the swatch's own colour in its middle.
    auto* swatch = tile->findChild<ColorPatch*>();
    QVERIFY(swatch);
    // Read before the refill, which puts new elements in place of this swatch. The check guards
    // the comparison below: two pictures that both miss the tile would be equal and prove nothing.
    const QPoint middle = swatch->mapTo(tile, swatch->rect().center());
    QCOMPARE(QColor(before.pixel(middle)), QColor(swatch->grab().toImage().pixel(swatch->rect().center())));
    fill();
    OnScreenPixels::settle();
    const QImage after = OnScreenPixels::of(window, *tile);
    const QString change = OnScreenPixels::changed(before, after);
    // An empty text means no difference; otherwise the text becomes the failure message.
    QVERIFY2(change.isEmpty(), qPrintable(change));
}

// The test class with its Q_OBJECT stands in a .cpp file, so the generated .moc file has to be
// included after it.
QTEST_MAIN(tst_ColorDataViewButton)
#include "tst_ColorDataViewButton.moc"
