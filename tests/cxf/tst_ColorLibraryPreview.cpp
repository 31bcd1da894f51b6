/*
 * Stores one enciphered palette in the cache folder and checks the table model that
 * ColorLibraryFile makes from it. initTestCase prepares what the other tests share: the deployment
 * file with the key, the palette, and the lookup from library name to palette id. The tests then
 * ask for a model by name and condition and compare headers or rows as text. The lookup steers the
 * outcome: Cloud leads to the stored file, Unknown is refused, and another name leads to an id
 * that has no file.
 */
#include "ColorLibraryFile.h"
#include "CxfFixtures.h"
#include "CxF.h"
#include "HuecalcAccess.h"
#include "KolvaneCache.h"
#include "Preferences.h"

#include <QBuffer>
#include <QDir>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ombrel;

// The preview model of a cached (enciphered) cloud palette: one row per object
// with a value that counts for the requested measurement condition.

namespace {

// Must equal the hexadecimal text written to deployment.ini below: the test enciphers with this
// constant, while the code under test takes its key from the settings.
constexpr quint64 CacheKey = Q_UINT64_C(0x0123456789ABCDEF);


// Without geometry the angles passed in are ignored and no geometry is written. An unknown filter
// likewise leaves the device filter out, which gives a specification that exists but names no
// condition.
void addSpecification(cc::CxF& d, const std::wstring& id, cc::EDeviceFilter filter, double illumination,
                      double measurement, bool geometry = true)
{
    cc::ColorSpecification& s = d.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    s.set_Id(id);
    if (geometry) {
        cc::SingleAngle& angle = s.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle();
        angle.set_SingleAngleConfiguration(L"Annular");
        angle.set_IlluminationAngle(illumination);
        angle.set_MeasurementAngle(measurement);
    }
    if (filter != cc::DeviceFilter_Unknown)
        s.get_MeasurementSpec().get_Device().get_DeviceFilter().setenum_DeviceFilterType(filter);
}

// Describes one entry to append: a spectrum or a Lab value. L counts for Lab entries alone, so the
// spectrum cases can leave it out.
struct Value
{
    bool spectrum;
    std::wstring specification;
    double L = 50;
};

// Appends the values in the order given, which matters for objects that mix kinds or hold several
// Lab values.
void addObject(cc::CxF& d, const std::wstring& name, const std::vector<Value>& values)
{
    cc::Object& o = d.get_Resources().get_ObjectCollection().append_Object();
    o.set_ObjectType(L"Kolvane");
    o.set_Name(name);
    o.set_Id(name);
    cc::ColorValues& colorValues = o.get_ColorValues();
    // Placed first, so the reader has to pass over a kind of value it does not show before it
    // reaches those that count.
    cc::ColorSRGB& rgb = colorValues.append_inner_ColorValues().select_ColorSRGB();  // never shown
    rgb.set_R(1);
    for (const Value& v : values) {
        if (v.spectrum) {
            cc::ReflectanceSpectrum& s = colorValues.append_inner_ColorValues().select_ReflectanceSpectrum();
            s.set_ColorSpecification(v.specification);
            s.set_StartWL(400);
            s.set_Values(std::vector<double>(31, 0.5));
        } else {
            cc::ColorCIELab& lab = colorValues.append_inner_ColorValues().select_ColorCIELab();
            lab.set_ColorSpecification(v.specification);
            lab.set_L(v.L);
            lab.set_A(10);
            lab.set_B(-10);
        }
    }
}

// Works out the expected colour text with the same conversion as the application, so no RGB
// numbers are fixed here. Red sits in the lowest byte: 0x030201 gives 1-2-3. The a and b values
// must match those in addObject.
QString swatch(double L)
{
    const CIELABCOORD lab{L, 10, -10};
    unsigned long rgb = 0;
    HuecalcAccess::Instance()->LabToRGB(&lab, 4, &rgb);
    return QStringLiteral("%1-%2-%3").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

// A missing item becomes a dash and an item with empty text becomes nothing, so the two stay
// distinct in the expected strings. In 2|OnlyM0|SPECTRAL||||- the three other conditions have
// empty items and the colour cell has none.
QStringList rows(const QStandardItemModel& model)
{
    QStringList result;
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << (model.item(r, c) ? model.item(r, c)->text() : QStringLiteral("-"));
        result << cells.join(QLatin1Char('|'));
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(EFilter)

class tst_ColorLibraryPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void headers();
    void rowsByCondition_data();
    void rowsByCondition();
    void missingFileReportsAndGivesNoModel();
    void unknownLibraryGivesNoModel();

private:
    QTemporaryDir m_dir;
};

void tst_ColorLibraryPreview::initTestCase()
{
    // Has to come before the cache folder is asked for, so that standard locations resolve to test
    // folders and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    const QString ini = m_dir.filePath(QStringLiteral("deployment.ini"));
    QFile iniFile(ini);
    QVERIFY(iniFile.open(QIODevice::WriteOnly));
    iniFile.write("[Cipher]\nPaletteCacheKey=0x0123456789ABCDEF\n");
    iniFile.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.toLocal8Bit());

    cc::CxF d;
    // Illumination and measurement at 45/0 and 0/45 are the geometries that count. CS458 measures
    // at 8 degrees and CSFlat has no geometry, so an object that has nothing else gets no row.
    addSpecification(d, L"CSM0", cc::Filter_None, 45, 0);
    addSpecification(d, L"CSM1", cc::Filter_UVD65, 0, 45);
    addSpecification(d, L"CS458", cc::Filter_UVD65, 45, 8);
    addSpecification(d, L"CSFlat", cc::Filter_UVD65, 45, 0, false);
    addSpecification(d, L"CSNone", cc::DeviceFilter_Unknown, 45, 0);
    addObject(d, L"Both", {{true, L"CSM0"}, {true, L"CSM1"}});
    addObject(d, L"OnlyM0", {{true, L"CSM0"}});
    addObject(d, L"LabFirst", {{false, L"CSM0", 40}, {true, L"CSM0"}});
    // The middle value names CSX, which is not defined and so is passed over. Of the two that
    // remain the last one sets the swatch, L 90 and not L 30.
    addObject(d, L"TwoLabs", {{false, L"CSM1", 30}, {false, L"CSX", 70}, {false, L"CSM1", 90}});
    addObject(d, L"Geometry", {{true, L"CS458"}, {true, L"CSFlat"}});
    addObject(d, L"Unknown", {{false, L"CSX"}});
    // Its specification exists but has no filter. It therefore appears when every condition is
    // asked for, with its condition cells empty, whereas the object above with an undefined
    // specification does not appear at all.
    addObject(d, L"NoCondition", {{true, L"CSNone"}});

    // The folder is used as a plain prefix, so it has to end with a separator.
    const QString folder = KolvaneCache::folder(Preferences());
    QVERIFY(QDir().mkpath(folder + QStringLiteral("Palettes")));
    QFile palette(folder + KolvaneCache::paletteFileName(QStringLiteral("pal-1")));
    QVERIFY(palette.open(QIODevice::WriteOnly));
    palette.write(fixtures::enciphered(QByteArray::fromStdString(d.writeString()), CacheKey));
    palette.close();

    // Set once on the class and used by the later tests. Returning false means the name is
    // unknown; returning true with pal-missing stands for a known palette whose file is absent.
    ColorLibraryFile::setPaletteIdLookup([](QString& paletteId, const QString& name) {
        if (name == QLatin1String("Unknown"))
            return false;
        paletteId = name == QLatin1String("Cloud") ? QStringLiteral("pal-1") : QStringLiteral("pal-missing");
        return true;
    });
}

void tst_ColorLibraryPreview::headers()
{
    ColorLibraryFile file{QString()};
    // The caller owns the returned model, so it is taken into a unique_ptr at once.
    std::unique_ptr<QStandardItemModel> model(
        file.ItemModelForKolvaneColorLibraryWithName(QStringLiteral("Cloud"), FilterNone));
    QVERIFY(model);
    QCOMPARE(model->columnCount(), 7);
    QStringList headers, toolTips;
    for (int c = 0; c < 7; ++c) {
        headers << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        toolTips << model->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
    }
    QCOMPARE(headers, (QStringList{"Type", "Name", "M0", "M1", "M2", "M3", "Color"}));
    QCOMPARE(toolTips, (QStringList{"", "", "M0 - No-Filter", "M1 - Daylight", "M2 - UV-Cut Filter",
                                    "M3 - Polarization Filter", ""}));
}

void tst_ColorLibraryPreview::rowsByCondition_data()
{
    QTest::addColumn<EFilter>("filter");
    QTest::addColumn<QStringList>("expected");

    // LabFirst shows SPECTRAL although its Lab value comes first, yet its swatch is taken from
    // that Lab value. Objects with spectra alone have no colour item.
    QTest::newRow("every condition") << FilterNone
                                     << QStringList{"2|Both|SPECTRAL|SPECTRAL|||-",
                                                    "2|OnlyM0|SPECTRAL||||-",
                                                    "2|LabFirst|SPECTRAL||||" + swatch(40),
                                                    "2|TwoLabs||LAB|||" + swatch(90),
                                                    "2|NoCondition|||||-"};
    // Asking for one condition also blanks the others: Both loses its M0 cell here, and objects
    // without an M1 value lose their row.
    QTest::newRow("M1") << FilterM1
                        << QStringList{"2|Both||SPECTRAL|||-", "2|TwoLabs||LAB|||" + swatch(90)};
    // No match gives a model without rows, not a null pointer; the test requires the model to
    // exist.
    QTest::newRow("M2") << FilterM2 << QStringList{};
}

void tst_ColorLibraryPreview::rowsByCondition()
{
    QFETCH(EFilter, filter);
    ColorLibraryFile file{QString()};
    std::unique_ptr<QStandardItemModel> model(
        file.ItemModelForKolvaneColorLibraryWithName(QStringLiteral("Cloud"), filter));
    QVERIFY(model);
    QTEST(rows(*model), "expected");
}

// A known palette without a file gives no model and exactly one error message.
void tst_ColorLibraryPreview::missingFileReportsAndGivesNoModel()
{
    ColorLibraryFile file{QString()};
    QSignalSpy errors(&file, &ColorLibraryFile::sgError);
    QVERIFY(!file.ItemModelForKolvaneColorLibraryWithName(QStringLiteral("Gone"), FilterNone));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("No valid standards exist in Zuvid Erurary import file"));
}

// A name the lookup refuses is not treated as an error: there is no model, but no message either.
void tst_ColorLibraryPreview::unknownLibraryGivesNoModel()
{
    ColorLibraryFile file{QString()};
    QSignalSpy errors(&file, &ColorLibraryFile::sgError);
    QVERIFY(!file.ItemModelForKolvaneColorLibraryWithName(QStringLiteral("Unknown"), FilterNone));
    QVERIFY(errors.isEmpty());
}

QTEST_GUILESS_MAIN(tst_ColorLibraryPreview)
#include "tst_ColorLibraryPreview.moc"
