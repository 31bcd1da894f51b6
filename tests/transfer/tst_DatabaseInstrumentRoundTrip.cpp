#include "ColorLibraryArchive.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "LocalDatabaseItems.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "TransferFile.h"
#include "TransferLibraryProvider.h"
#include "Utilities.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace LibraryContent;
using LocalContent::TestDatabase;

// Content stored in the local database, sent to the simulated instrument and
// read back into the database: what survives the trip, within the six
// significant digits the instrument's replies carry, and what the instrument
// does not keep.
class tst_DatabaseInstrumentRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void colorLibrary();
    void stagedLibraryIsStoredAsRead();
    void jobTemplate();
    void cloudPatchTakesItsSpectrumFromTheCachedPalette();
    void instrumentTemplateComesBackAsItWas_data();
    void instrumentTemplateComesBackAsItWas();
    void instrumentLibraryGoesBackAsItWas_data();
    void instrumentLibraryGoesBackAsItWas();

private:
    void throughTheInstrument(Ombrel::ColorLibrary& original, const QString& name, Ombrel::ColorLibrary& stored,
                              Ombrel::ColorLibrary& fromInstrument);
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_source;
    TransferLibraryProvider m_provider;
};

namespace {

// A number as the instrument's replies carry it: six significant digits.
QString number(double value)
{
    const QString text = QString::number(value, 'g', 6);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

QString numbers(const QVector<double>& values)
{
    QStringList parts;
    for (const double v : values)
        parts << number(v);
    return parts.join(QLatin1Char(' '));
}

QString specificationOf(const ColorLibraryColor::ColorData& data)
{
    return data.specification() ? data.specification()->IllumObsText() : QStringLiteral("-");
}

// Every value a colour holds, one line each, prefixed by `prefix`: what the
// round trip compares.
QStringList describe(const ColorLibraryColor& color, const QString& prefix)
{
    QStringList lines;
    auto line = [&](const QString& text) { lines << prefix + text; };
    line(QStringLiteral("name ") + color.name());
    line(QStringLiteral("guid ") + color.guid());
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        const auto filter = Ombrel::EFilter(f);
        const QString condition = QStringLiteral("M%1 ").arg(f - Ombrel::FilterM0);
        for (const auto space : {Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch,
                                 Ombrel::ColorSpaceToneValue, Ombrel::ColorSpaceToneValueIncrease}) {
            const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color.colorData(filter, space));
            if (data)
                line(condition + QStringLiteral("space %1 %2 @%3").arg(space).arg(numbers(data->values()),
                                                                                   specificationOf(*data)));
        }
        const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
            color.colorData(filter, Ombrel::ColorSpaceDensity));
        if (density)
            line(condition + QStringLiteral("density %1 colour %2 status %3 base %4 at %5 nm @%6")
                                 .arg(number(density->densityValue()))
                                 .arg(density->densityColor())
                                 .arg(density->densityStatus())
                                 .arg(density->whiteBase())
                                 .arg(density->singleWaveLength())
                                 .arg(specificationOf(*density)));
    }
    for (int i = 0; i < color.tolerances().size(); ++i) {
        const Tolerance& t = color.tolerances().at(i);
        QVector<double> values;
        for (int v = 1; v < Tolerance::ValueCount; ++v)
            values << t.GetValue(v);
        QVector<double> coefficients;
        for (int c = 1; c < Tolerance::CoefficientCount; ++c)
            coefficients << t.GetCoefficient(c);
        line(QStringLiteral("tolerance %1 %2 M%3 %4 status %5 base %6 values %7 coefficients %8")
                 .arg(i + 1)
                 .arg(Tolerance::ToleranceType(t.GetToleranceType()))
                 .arg(t.FilterCategory - Ombrel::FilterM0)
                 .arg(t.IllumObs)
                 .arg(t.DensityStatus)
                 .arg(t.WhiteBase)
                 .arg(numbers(values), numbers(coefficients)));
    }
    if (const auto* patch = dynamic_cast<const Ombrel::JobTemplateColor*>(&color)) {
        const Ombrel::Patch& p = patch->patch();
        line(QStringLiteral("patch type %1 colour type %2 %3% of %4 inks \"%5\" \"%6\" \"%7\"")
                 .arg(p.patchType)
                 .arg(p.patchColorType)
                 .arg(p.percentage)
                 .arg(p.percentageNominal)
                 .arg(p.inkOne, p.inkTwo, p.inkThree));
        for (int c = 0; c < patch->childPatches().size(); ++c)
            lines += describe(*patch->childPatches().at(c), prefix + QStringLiteral("tint %1 ").arg(c + 1));
    }
    return lines;
}

template<class Colors>
QStringList describeAll(const Colors& colors)
{
    QStringList lines;
    for (int i = 0; i < colors.size(); ++i)
        lines += describe(*colors.at(i), QStringLiteral("%1: ").arg(i + 1));
    return lines;
}

// The lines of `before` that `after` lacks ("- ...") and the lines `after` adds ("+ ...").
QStringList differences(const QStringList& before, const QStringList& after)
{
    QStringList changes;
    for (const QString& line : before) {
        if (!after.contains(line))
            changes << QStringLiteral("- ") + line;
    }
    for (const QString& line : after) {
        if (!before.contains(line))
            changes << QStringLiteral("+ ") + line;
    }
    return changes;
}

Tolerance makeTolerance(Tolerance::EToleranceType kind, const QVector<double>& values,
                        Ombrel::EFilter filter = Ombrel::FilterM1, const QString& illumObs = QStringLiteral("D65/10"),
                        Ombrel::EDensitySts status = Ombrel::DensityStatusUnknown)
{
    Tolerance t;
    t.SetToleranceType(kind);
    for (int i = 0; i < values.size(); ++i)
        t.SetValue(i + 1, values.at(i));
    t.FilterCategory = filter;
    t.IllumObs = illumObs;
    t.DensityStatus = status;
    return t;
}

// One tolerance of every kind, each with the values its kind holds.
QList<Tolerance> libraryTolerances()
{
    QList<Tolerance> all{
        makeTolerance(Tolerance::ToleranceDLab, {1, 0, 2}),
        makeTolerance(Tolerance::ToleranceDLCh, {1.5, 1, 2}, Ombrel::FilterM2, QStringLiteral("D50/2")),
        makeTolerance(Tolerance::ToleranceDE, {2}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceDE94, {1.2, 1, 1, 1}),
        makeTolerance(Tolerance::ToleranceDE00, {0.8, 2, 1, 1}),
        makeTolerance(Tolerance::ToleranceDEcmc, {1.5, 2, 1}),
        makeTolerance(Tolerance::ToleranceDDensity, {0.1, 0.12, 0.15, 0.2}, Ombrel::FilterM0, QStringLiteral("D50/2"),
                      Ombrel::DensityStatusT),
        makeTolerance(Tolerance::ToleranceDDensity, {0, 0, 0, 0, 0.15, 560}, Ombrel::FilterM0, QStringLiteral("D50/2"),
                      Ombrel::DensityStatusSpectral),
        makeTolerance(Tolerance::ToleranceDSpectralDensity, {0.2}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceSpread, {3}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceDTVI, {4}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceDTV, {5}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceDTrapping, {6}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceG7Gray, {1.5, 0.7}, Ombrel::FilterM0),
        makeTolerance(Tolerance::ToleranceDE, {3}, Ombrel::FilterNone),
        makeTolerance(Tolerance::ToleranceDE, {4}, Ombrel::FilterM0, QString()),
    };
    all[6].WhiteBase = Ombrel::WhiteBasePaper;
    return all;
}

// Line by line, so that a failure names the line.
void compareLines(const QStringList& actual, const QStringList& expected)
{
    for (int i = 0; i < std::max(actual.size(), expected.size()); ++i)
        QCOMPARE(actual.value(i), expected.value(i));
}

} // namespace

void tst_DatabaseInstrumentRoundTrip::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_DatabaseInstrumentRoundTrip::init()
{
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
}

void tst_DatabaseInstrumentRoundTrip::cleanup()
{
    m_database.reset();
    TransferFile::remove(QLatin1String(TransferFile::TemplateTransferName));
}

void tst_DatabaseInstrumentRoundTrip::cleanupTestCase()
{
    spectro.FreeDLL();
}

// `original` stored in the local database as `name` and read from there
// into `stored`, which is copied to the instrument and read back from it
// into `fromInstrument`.
void tst_DatabaseInstrumentRoundTrip::throughTheInstrument(Ombrel::ColorLibrary& original, const QString& name,
                                                           Ombrel::ColorLibrary& stored,
                                                           Ombrel::ColorLibrary& fromInstrument)
{
    QString given = name;
    QVERIFY(m_source.DidSetColorLibrary(original, given));
    QCOMPARE(given, name);
    QVERIFY(m_source.DidGetColorLibrary(stored, name));
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QVERIFY2(instrument.DidSetColorLibrary(stored, given), qPrintable(instrument.lastTransferError()));
    QCOMPARE(given, name);
    QVERIFY2(instrument.DidGetColorLibrary(fromInstrument, name), qPrintable(instrument.lastTransferError()));
}

void tst_DatabaseInstrumentRoundTrip::colorLibrary()
{
    // A neutral grey (50, 0, 0) and a dark colour (0, -1, -1), read-only, with
    // tolerances of every kind the instrument keeps for a standard.
    Ombrel::ColorLibrary original;
    fillLibrary(original, 4);
    original.setReadOnly(true);
    for (ColorLibraryColor* color : original.colors())
        color->tolerances() = libraryTolerances();
    QString name = QStringLiteral("Inks");
    Ombrel::ColorLibrary stored;
    Ombrel::ColorLibrary fromInstrument;
    throughTheInstrument(original, name, stored, fromInstrument);
    if (QTest::currentTestFailed())
        return;
    QString back = name;
    QVERIFY(m_source.DidSetColorLibrary(fromInstrument, back));
    QVERIFY(back != name); // "Inks" is taken: the copy gets a name of its own
    Ombrel::ColorLibrary read;
    QVERIFY(m_source.DidGetColorLibrary(read, back));

    QVERIFY(read.isReadOnly());
    QCOMPARE(read.colorCount(), original.colorCount());
    // Names, GUIDs, order, spectra, L*a*b* (the grey's zeros included), L*C*h,
    // the density value and every tolerance limit survive. What the instrument
    // does not keep for a standard, colour by colour:
    // - a spot density is a spectral density on the instrument;
    // - tolerances carry no white base there;
    // - a tolerance without a condition is read as one under M0, and one
    //   without an illuminant/observer as one under D50/2, the instrument's
    //   defaults.
    QStringList lost;
    QStringList gained;
    for (int i = 1; i <= original.colorCount(); ++i) {
        const QString c = QString::number(i) + QStringLiteral(": ");
        lost << c + QStringLiteral("M0 density 1.45 colour 1 status 5 base 2 at 450 nm @D50/2")
             << c + QStringLiteral("tolerance 7 dDensity M0 D50/2 status 5 base 1 values 0.1 0.12 0.15 0.2 0 0 0 0 0 0 "
                                   "coefficients 0 0 0 0 0")
             << c + QStringLiteral("tolerance 15 dE M4 D65/10 status 0 base 0 values 3 0 0 0 0 0 0 0 0 0 "
                                   "coefficients 0 0 0 0 0")
             << c + QStringLiteral("tolerance 16 dE M0  status 0 base 0 values 4 0 0 0 0 0 0 0 0 0 "
                                   "coefficients 0 0 0 0 0");
        gained << c + QStringLiteral("M0 density 1.45 colour 1 status 7 base 2 at 450 nm @D50/2")
               << c + QStringLiteral("tolerance 7 dDensity M0 D50/2 status 5 base 0 values 0.1 0.12 0.15 0.2 0 0 0 0 0 0 "
                                     "coefficients 0 0 0 0 0")
               << c + QStringLiteral("tolerance 15 dE M0 D65/10 status 0 base 0 values 3 0 0 0 0 0 0 0 0 0 "
                                     "coefficients 0 0 0 0 0")
               << c + QStringLiteral("tolerance 16 dE M0 D50/2 status 0 base 0 values 4 0 0 0 0 0 0 0 0 0 "
                                     "coefficients 0 0 0 0 0");
    }
    QStringList expected;
    for (const QString& line : lost)
        expected << QStringLiteral("- ") + line;
    for (const QString& line : gained)
        expected << QStringLiteral("+ ") + line;
    const QStringList changes = differences(describeAll(stored.colors()), describeAll(read.colors()));
    compareLines(changes, expected);
}

// The old library of an overwrite, staged as bytes and put in the local
// database later, is stored as the library read from the instrument would
// have been stored at once: every row of it alike.
void tst_DatabaseInstrumentRoundTrip::stagedLibraryIsStoredAsRead()
{
    // Two conditions under two illuminants, read-only, tolerances of every
    // kind, recipes, names beyond ASCII.
    Ombrel::ColorLibrary original;
    fillLibrary(original, 4);
    original.setReadOnly(true);
    auto m2 = original.colorSpecifications().at(1);
    m2->setIllum(QStringLiteral("D65"));
    m2->setObserver(10);
    for (int i = 0; i < original.colorCount(); ++i) {
        ColorLibraryColor* color = original.colors().at(i);
        color->tolerances() = libraryTolerances();
        color->setName(QString::fromUtf8("Grün Łódź ") + QString::number(i + 1));
    }
    QString name = QString::fromUtf8("Farben é");
    Ombrel::ColorLibrary stored;
    Ombrel::ColorLibrary fromInstrument;
    throughTheInstrument(original, name, stored, fromInstrument);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(fromInstrument.isReadOnly());
    QCOMPARE(fromInstrument.colorCount(), 4);

    const QString direct = QStringLiteral("Direct");
    const QString staged = QStringLiteral("Staged");
    InterruptedOverwrite::Item item{InterruptedOverwrite::Kind::ColorLibrary, name, staged,
                                    Ombrel::ColorLibraryArchive::write(fromInstrument)};
    QVERIFY(m_source.replaceColorLibrary(fromInstrument, direct));
    QVERIFY(InterruptedOverwrite::keepLibrary(m_source, item));
    QCOMPARE(item.kept, staged);

    const LocalDatabaseItems::Items items = LocalDatabaseItems::read();
    const QString directRows = items.value(QStringLiteral("color_libraries/") + direct);
    QString stagedRows = items.value(QStringLiteral("color_libraries/") + staged);
    QVERIFY(!directRows.isEmpty());
    QVERIFY(directRows.contains(QString::fromUtf8("Grün Łódź 4")));
    stagedRows.replace(staged, direct);
    compareLines(stagedRows.split(QLatin1Char('\n')), directRows.split(QLatin1Char('\n')));
}

void tst_DatabaseInstrumentRoundTrip::jobTemplate()
{
    Ombrel::JobTemplate original;
    fillTemplate(original);
    original.config().SetIllumObs(QStringLiteral("D50/2"));
    original.config().SetColorMeasCond(Ombrel::FilterM1);
    original.config().SetDensMeasCond(Ombrel::FilterM0);
    original.config().SetDensSts(Ombrel::DensityStatusT);
    original.config().SetWhiteBase(Ombrel::WhiteBaseAbsolute);
    original.config().TintPercentages() = {50};
    // The template's own tolerances, one set per colour type, and spot
    // densities at the patch's own wavelength.
    QList<Ombrel::JobTemplateColor*> patches = original.patches();
    patches += patches.at(1)->childPatches();
    for (Ombrel::JobTemplateColor* patch : patches) {
        auto* density = dynamic_cast<ColorLibraryColor::ColorDataDensity*>(
            patch->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
        density->setSingleWaveLength(patch->patch().spectralWavelength);
        QList<Tolerance> tolerances{makeTolerance(Tolerance::ToleranceDE00, {1.5, 1, 1, 1}, Ombrel::FilterM1,
                                                  QStringLiteral("D50/2")),
                                    makeTolerance(Tolerance::ToleranceDDensity, {0.1}, Ombrel::FilterM0,
                                                  QStringLiteral("D50/2"))};
        for (Tolerance& t : tolerances)
            t.SetToleranceColorType(patch->patch().patchColorType);
        patch->tolerances() = tolerances;
    }
    QString name = QStringLiteral("Job");
    QVERIFY(m_source.DidSetJobTemplate(original, name));
    QVERIFY(m_source.DidSetJobTemplateConfig(original.config(), name));
    Ombrel::JobTemplate stored;
    QVERIFY(m_source.DidGetJobTemplate(stored, name));

    // Onto the instrument through the transfer file, and back into the database.
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QVERIFY2(instrument.copyJobLibraryFromDataSource(name, &m_source, GeneralListItem::E_JobTemplate),
             qPrintable(instrument.lastTransferError()));
    QString back = name;
    QVERIFY2(m_source.copyJobLibraryFromDataSource(back, &instrument, GeneralListItem::E_JobTemplate),
             qPrintable(instrument.lastTransferError()));
    // "Job" is taken: the copy is stored under a name of its own.
    QVector<GeneralListItem> items;
    m_source.getJobTemplateItems(items);
    QCOMPARE(items.size(), 2);
    back = items.at(0).name == name ? items.at(1).name : items.at(0).name;
    QVERIFY(back != name);
    Ombrel::JobTemplate read;
    QVERIFY(m_source.DidGetJobTemplate(read, back));
    Ombrel::JobTemplateConfig readConfig;
    QVERIFY(m_source.DidGetJobTemplateConfig(readConfig, back));

    QCOMPARE(readConfig.IllumObs(), original.config().IllumObs());
    QCOMPARE(readConfig.ColorMeasCond(), original.config().ColorMeasCond());
    QCOMPARE(readConfig.DensMeasCond(), original.config().DensMeasCond());
    QCOMPARE(readConfig.DensSts(), original.config().DensSts());
    QCOMPARE(readConfig.WhiteBase(), original.config().WhiteBase());
    QCOMPARE(readConfig.TintPercentages(), original.config().TintPercentages());
    QCOMPARE(read.version(), QStringLiteral("FirmwareSource"));

    const QStringList changes = differences(describeAll(stored.patches()), describeAll(read.patches()));
    // Patch types, inks, the tint's percentage, spectra, L*a*b*, L*C*h, the
    // tint's tone value, density values and tolerance limits survive. What the
    // transfer file and the instrument do not keep:
    const QStringList expected{
        // tone values of tints only; no density of the paper;
        QStringLiteral("- 1: M0 space 6 48.5 @D50/2"),
        QStringLiteral("- 1: M0 density 1.45 colour 1 status 5 base 2 at 550 nm @D50/2"),
        // the percentages of tints and grey balances only;
        QStringLiteral("- 1: patch type 1 colour type 4 100% of 100 inks \"\" \"\" \"\""),
        QStringLiteral("- 2: M0 space 6 48.5 @D50/2"),
        // a spot density is a spectral density;
        QStringLiteral("- 2: M0 density 1.45 colour 1 status 5 base 2 at 550 nm @D50/2"),
        // the spot wavelength a patch's density tolerance is read with (its
        // first coefficient) is stored in the database's next value column;
        QStringLiteral("- 2: tolerance 2 dDensity M0 D50/2 status 5 base 2 values 0.1 0 0 0 0 0 0 0 0 0 "
                       "coefficients 0 0 0 0 0"),
        QStringLiteral("- 2: patch type 2 colour type 1 100% of 100 inks \"Spot\" \"\" \"\""),
        QStringLiteral("- 2: tint 1 M0 density 1.45 colour 1 status 5 base 2 at 550 nm @D50/2"),
        QStringLiteral("- 2: tint 1 tolerance 2 dDensity M0 D50/2 status 5 base 2 values 0.1 0 0 0 0 0 0 0 0 0 "
                       "coefficients 0 0 0 0 0"),
        QStringLiteral("+ 1: patch type 1 colour type 4 0% of 0 inks \"\" \"\" \"\""),
        QStringLiteral("+ 2: M0 density 1.45 colour 1 status 7 base 2 at 550 nm @D50/2"),
        QStringLiteral("+ 2: tolerance 2 dDensity M0 D50/2 status 5 base 2 values 0.1 550 0 0 0 0 0 0 0 0 "
                       "coefficients 0 0 0 0 0"),
        QStringLiteral("+ 2: patch type 2 colour type 1 0% of 0 inks \"Spot\" \"\" \"\""),
        QStringLiteral("+ 2: tint 1 M0 density 1.45 colour 1 status 7 base 2 at 550 nm @D50/2"),
        QStringLiteral("+ 2: tint 1 tolerance 2 dDensity M0 D50/2 status 5 base 2 values 0.1 550 0 0 0 0 0 0 0 0 "
                       "coefficients 0 0 0 0 0"),
    };
    compareLines(changes, expected);
}

void tst_DatabaseInstrumentRoundTrip::instrumentTemplateComesBackAsItWas_data()
{
    QTest::addColumn<int>("densityAt"); // the spot patch's density wavelength; 0: as the simulator has it
    QTest::newRow("the instrument's own template") << 0;
    // The spot ink answers 450 nm, its density and density tolerance are at 550 nm.
    QTest::newRow("a spot density at another wavelength than its ink") << 550;
}

// A template of the instrument (with a spot ink) read into the local database
// and written back through the transfer file, as an overwrite that failed
// writes it back: the instrument holds everything as it was.
void tst_DatabaseInstrumentRoundTrip::instrumentTemplateComesBackAsItWas()
{
    QFETCH(int, densityAt);
    const QString name = QStringLiteral("Coated Proof");
    auto templateOnTheInstrument = [this, &name] {
        const QJsonArray list = QJsonDocument::fromJson(m_sim.StateJson())
                                    .object()
                                    .value(QStringLiteral("jobTemplates"))
                                    .toObject()
                                    .value(QStringLiteral("list"))
                                    .toArray();
        for (const QJsonValue& entry : list) {
            if (entry.toObject().value(QStringLiteral("name")).toString() == name)
                return entry.toObject();
        }
        return QJsonObject();
    };
    if (densityAt > 0) {
        // The spot patch's density data (its value, then its wavelength) and
        // its tolerance's coefficients (the wavelength first).
        QString state = QString::fromUtf8(m_sim.StateJson());
        static const QRegularExpression spotWavelengths(
            QStringLiteral("((?:\\[\\s*1\\.3|\"coefficients\":\\s*\\[)\\s*,?\\s*)450\\b"));
        QCOMPARE(state.count(spotWavelengths), 2);
        state.replace(spotWavelengths, QStringLiteral("\\1") + QString::number(densityAt));
        QVERIFY(m_sim.SetStateJson(state.toUtf8().constData()));
    }
    const QJsonObject before = templateOnTheInstrument();
    QVERIFY(!before.isEmpty());
    QVERIFY(before.value(QStringLiteral("patches")).toArray().size() > 1);

    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QString local = name;
    QVERIFY2(m_source.copyJobLibraryFromDataSource(local, &instrument, GeneralListItem::E_JobTemplate),
             qPrintable(instrument.lastTransferError()));
    QVERIFY(instrument.deleteJobTemplate(name));
    QVERIFY(templateOnTheInstrument().isEmpty());
    QVERIFY(DataAccessor::Instance()->writeJobTemplateTransferFile(name, QStringLiteral("templateRestore"), name));
    QVERIFY2(instrument.transmitTemplateFile(QStringLiteral("templateRestore"), name),
             qPrintable(instrument.lastTransferError()));
    TransferFile::remove(QStringLiteral("templateRestore"));

    const QJsonObject after = templateOnTheInstrument();
    const QStringList changes = differences(QString::fromUtf8(QJsonDocument(before).toJson()).split(QLatin1Char('\n')),
                                            QString::fromUtf8(QJsonDocument(after).toJson()).split(QLatin1Char('\n')));
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(QLatin1Char('\n'))));
    QCOMPARE(QJsonDocument(after).toJson(), QJsonDocument(before).toJson());
}

// A cloud patch's spectrum is not asked of the instrument: it comes from the
// cloud library kept locally that holds a colour of the patch's name, under
// the template's colour condition.
void tst_DatabaseInstrumentRoundTrip::cloudPatchTakesItsSpectrumFromTheCachedPalette()
{
    QVERIFY(m_source.addKolvaneLibrary(QStringLiteral("Solid Coated"), QStringLiteral("P-1")));
    QVERIFY(LocalContent::writeCloudPalette(QStringLiteral("P-1"), {QStringLiteral("Red 032"), QStringLiteral("Spot")},
                                            true));
    Ombrel::JobTemplate original;
    fillTemplate(original);
    original.config().SetColorMeasCond(Ombrel::FilterM0);
    original.patches().at(1)->setCloudColor(true);
    QString name = QStringLiteral("Job");
    QVERIFY(m_source.DidSetJobTemplate(original, name));
    QVERIFY(m_source.DidSetJobTemplateConfig(original.config(), name));
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QVERIFY2(instrument.copyJobLibraryFromDataSource(name, &m_source, GeneralListItem::E_JobTemplate),
             qPrintable(instrument.lastTransferError()));

    m_sim.ClearCommandLog();
    Ombrel::JobTemplate read;
    QVERIFY2(instrument.DidGetJobTemplate(read, name), qPrintable(instrument.lastTransferError()));
    const QList<Ombrel::JobTemplateColor*> patches = read.patches();
    QCOMPARE(patches.size(), 2);
    const Ombrel::JobTemplateColor& cloud = *patches.at(1);
    QVERIFY(cloud.isCloudColor());
    QVector<double> expected;
    for (const double v : cloudPaletteSpectrum(1))
        expected << v;
    // The cloud patch's own spectra, its tint's left aside.
    const QStringList spectra = describe(cloud, QString()).filter(QRegularExpression(QStringLiteral("^M\\d space 1 ")));
    QCOMPARE(spectra.size(), 1);
    QVERIFY2(spectra.first().startsWith(QStringLiteral("M0 space 1 %1 @").arg(numbers(expected))),
             qPrintable(spectra.first()));
    // The paper and the tint are asked for their spectra (each twice, two
    // answers alike); the cloud patch is not.
    const QStringList reflectanceQueries = SimulatedInstrument::commands(m_sim).filter(QStringLiteral("GET REFL"));
    QCOMPARE(reflectanceQueries.size(), 2 * 2 * 4);
    QVERIFY(patches.at(0)->HasReflectanceData(Ombrel::FilterM0));
}

namespace {

QJsonObject labSlot(const QJsonArray& data)
{
    return QJsonObject{{QStringLiteral("slot"), 1},
                       {QStringLiteral("enabled"), true},
                       {QStringLiteral("type"), QStringLiteral("LAB")},
                       {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
                       {QStringLiteral("illumFilter"), QStringLiteral("M1")},
                       {QStringLiteral("data"), data}};
}

// A standard as a library made without this program holds it: an L*a*b*
// slot, a spectrum under M1 when given (in percent).
QJsonObject madeElsewhere(const QString& name, int n, const QJsonArray& lab, const QJsonArray& spectrum = {})
{
    QJsonObject standard{{QStringLiteral("name"), name},
                         {QStringLiteral("guid"), QStringLiteral("6f0e2a61-8f0b-4b9e-9a55-1b7f2f6a0c%1").arg(n, 2, 10, QLatin1Char('0'))},
                         {QStringLiteral("calibrationStandard"), QStringLiteral("VOKZ")},
                         {QStringLiteral("colorSpaces"), QJsonArray{labSlot(lab)}}};
    if (!spectrum.isEmpty())
        standard.insert(QStringLiteral("reflectance"), QJsonObject{{QStringLiteral("M1"), spectrum}});
    return standard;
}

// Every number of `value` as the six significant digits that go out; the
// calibration standard left aside (a record names it with a tolerance only).
QJsonValue asSent(const QJsonValue& value)
{
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 6).toDouble();
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& v : value.toArray())
            out << asSent(v);
        return out;
    }
    if (value.isObject()) {
        QJsonObject out;
        const QJsonObject in = value.toObject();
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() != QLatin1String("calibrationStandard"))
                out.insert(it.key(), asSent(it.value()));
        }
        return out;
    }
    return value;
}

// The standards of the instrument's library `name` as asSent() gives them, one line each.
QStringList standardsOn(const OmbrelSimControl& sim, const QString& name)
{
    for (const QJsonValue& entry : SimulatedContent::list(sim, QStringLiteral("libraries"))) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name) {
            const QJsonDocument standards(asSent(entry.toObject().value(QStringLiteral("standards"))).toArray());
            return QString::fromUtf8(standards.toJson()).split(QLatin1Char('\n'));
        }
    }
    return {};
}

} // namespace

void tst_DatabaseInstrumentRoundTrip::instrumentLibraryGoesBackAsItWas_data()
{
    QTest::addColumn<QJsonObject>("library"); // empty: the instrument's own "Process Colours"
    QTest::newRow("the instrument's own library") << QJsonObject();
    const QJsonArray fine{
        madeElsewhere(QStringLiteral("Fine"), 1, {52.123456789, -12.987654321, 33.33333333, 0}),
        madeElsewhere(QStringLiteral("Pale"), 2, {96.0000049, 0.0123456789, -0.000987654321, 0}),
        madeElsewhere(QStringLiteral("Deep"), 3, {5.5, -99.99999, 100.000049, 0}),
    };
    QTest::newRow("L*a*b* of more digits than go out")
        << QJsonObject{{QStringLiteral("name"), QStringLiteral("Fine")}, {QStringLiteral("standards"), fine}};
    QJsonArray spectrum;
    for (int i = 0; i < 31; ++i)
        spectrum << 10.0 + i * 2.123456789;
    const QJsonArray spectral{
        madeElsewhere(QStringLiteral("Measured"), 4, {61.987654321, 20.5555555, -7.0101010101, 0}, spectrum),
    };
    QTest::newRow("a spectrum of more digits than go out")
        << QJsonObject{{QStringLiteral("name"), QStringLiteral("Measured")}, {QStringLiteral("standards"), spectral}};
}

// A library the program did not write (the instrument's own, or one put on
// it by other means, its numbers of more digits than the program sends) read
// into the local database and written back: in its own place, the old one
// read back before it is removed, and as a copy. The instrument then holds
// its colours as the six significant digits carry them.
void tst_DatabaseInstrumentRoundTrip::instrumentLibraryGoesBackAsItWas()
{
    QFETCH(QJsonObject, library);
    const QString name =
        library.isEmpty() ? QStringLiteral("Process Colours") : library.value(QStringLiteral("name")).toString();
    if (!library.isEmpty()) {
        QJsonArray list = SimulatedContent::list(m_sim, QStringLiteral("libraries"));
        list << library;
        QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"), list));
        QVERIFY(SimulatedInstrument::connect());
    }
    const QStringList before = standardsOn(m_sim, name);
    QVERIFY(before.size() > 1);

    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    Ombrel::ColorLibrary read;
    QVERIFY2(instrument.DidGetColorLibrary(read, name), qPrintable(instrument.lastTransferError()));
    QString local = name;
    QVERIFY(m_source.DidSetColorLibrary(read, local));
    Ombrel::ColorLibrary stored;
    QVERIFY(m_source.DidGetColorLibrary(stored, local));

    InstrumentOverwrite overwrite(instrument, m_source);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceColorLibrary(stored, name);
    QVERIFY2(outcome == InstrumentOverwrite::Outcome::Replaced, qPrintable(overwrite.message()));
    QCOMPARE(overwrite.message(), QString());
    compareLines(standardsOn(m_sim, name), before);

    QString copy = name + QStringLiteral(" copy");
    stored.setName(copy);
    QVERIFY2(instrument.DidSetColorLibrary(stored, copy), qPrintable(instrument.lastTransferError()));
    QCOMPARE(copy, name + QStringLiteral(" copy"));
    compareLines(standardsOn(m_sim, copy), before);
}

QTEST_GUILESS_MAIN(tst_DatabaseInstrumentRoundTrip)
#include "tst_DatabaseInstrumentRoundTrip.moc"
