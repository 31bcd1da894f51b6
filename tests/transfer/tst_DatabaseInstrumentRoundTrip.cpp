#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentSource.h"
#include "LibraryContent.h"
#include "LocalContent.h"
#include "SimulatedInstrument.h"
#include "TransferFile.h"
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
    void jobTemplate();

private:
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_source;
};

namespace {

bool close(const QVector<double>& got, const QVector<double>& want)
{
    if (got.size() != want.size())
        return false;
    for (int i = 0; i < want.size(); ++i) {
        if (std::abs(got.at(i) - want.at(i)) > 1e-5 * std::max(1.0, std::abs(want.at(i))))
            return false;
    }
    return true;
}

const ColorLibraryColor::ColorDataDoubles* doubles(const ColorLibraryColor& color, Ombrel::EFilter filter,
                                                   Ombrel::EColorSpace space)
{
    return dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color.colorData(filter, space));
}

// What every colour keeps: GUID, spectra, L*a*b* and L*C*h, density, tolerances.
void compareColor(const ColorLibraryColor& got, const ColorLibraryColor& want)
{
    QCOMPARE(got.name(), want.name());
    QCOMPARE(got.guid(), want.guid());
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        const auto filter = Ombrel::EFilter(f);
        for (Ombrel::EColorSpace space : {Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch}) {
            const auto* in = doubles(want, filter, space);
            const auto* out = doubles(got, filter, space);
            QCOMPARE(out != nullptr, in != nullptr);
            if (in)
                QVERIFY2(close(out->values(), in->values()),
                         qPrintable(QStringLiteral("%1, condition %2, space %3").arg(want.name()).arg(f).arg(space)));
        }
    }
    const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
        got.colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
    QVERIFY(density);
    QCOMPARE(density->densityValue(), 1.45);
    QCOMPARE(density->densityStatus(), Ombrel::DensityStatusT);
    QCOMPARE(density->whiteBase(), Ombrel::WhiteBaseAbsolute);
    QCOMPARE(density->singleWaveLength(), 450);
    QCOMPARE(got.tolerances().size(), want.tolerances().size());
    for (int i = 0; i < want.tolerances().size(); ++i) {
        const Tolerance& in = want.tolerances().at(i);
        const Tolerance& out = got.tolerances().at(i);
        QCOMPARE(out.GetToleranceType(), in.GetToleranceType());
        QCOMPARE(out.IllumObs, in.IllumObs);
        QCOMPARE(out.FilterCategory, in.FilterCategory);
        for (int v = 1; v <= 6; ++v)
            QCOMPARE(out.GetValue(v), in.GetValue(v));
    }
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

void tst_DatabaseInstrumentRoundTrip::colorLibrary()
{
    // A neutral grey (50, 0, 0) and a dark colour (0, -1, -1), read-only.
    Ombrel::ColorLibrary original;
    fillLibrary(original, 4);
    original.setReadOnly(true);
    QString name = QStringLiteral("Inks");
    QVERIFY(m_source.DidSetColorLibrary(original, name));

    Ombrel::ColorLibrary stored;
    QVERIFY(m_source.DidGetColorLibrary(stored, name));
    InstrumentSource instrument(nullptr);
    QVERIFY2(instrument.DidSetColorLibrary(stored, name), qPrintable(instrument.lastTransferError()));

    Ombrel::ColorLibrary fromInstrument;
    QVERIFY2(instrument.DidGetColorLibrary(fromInstrument, name), qPrintable(instrument.lastTransferError()));
    QString back = name;
    QVERIFY(m_source.DidSetColorLibrary(fromInstrument, back));
    QVERIFY(back != name); // "Inks" is taken: the copy gets a name of its own
    Ombrel::ColorLibrary read;
    QVERIFY(m_source.DidGetColorLibrary(read, back));

    QVERIFY(read.isReadOnly());
    QCOMPARE(read.colorCount(), original.colorCount());
    for (int i = 0; i < original.colorCount(); ++i)
        compareColor(*read.colors().at(i), *original.colors().at(i));
}

void tst_DatabaseInstrumentRoundTrip::jobTemplate()
{
    Ombrel::JobTemplate original;
    fillTemplate(original);
    QString name = QStringLiteral("Job");
    QVERIFY(m_source.DidSetJobTemplate(original, name));
    Ombrel::JobTemplateConfig config;
    config.SetIllumObs(QStringLiteral("D50/2"));
    config.SetColorMeasCond(Ombrel::FilterM0);
    config.SetDensMeasCond(Ombrel::FilterM0);
    config.SetDensSts(Ombrel::DensityStatusT);
    config.SetWhiteBase(Ombrel::WhiteBaseAbsolute);
    config.SetTintPercentages({50});
    QVERIFY(m_source.DidSetJobTemplateConfig(config, name));

    // The stored template goes out as a transfer file, which the instrument takes in.
    QVERIFY(DataAccessor::Instance()->writeJobTemplateExport(name));
    const QString path = TransferFile::path(QLatin1String(TransferFile::TemplateTransferName));
    QVERIFY(QFile::exists(path));
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("StartLibraries")).isEmpty());
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(path)).isEmpty());
    QVERIFY(!InstrumentSource::Execute(QStringLiteral("Start TransmitLibraries")).isEmpty());
    QCOMPARE(InstrumentSource::Execute(QStringLiteral("GetProgress")), QStringLiteral("100"));

    InstrumentSource instrument(nullptr);
    Ombrel::JobTemplate fromInstrument;
    QVERIFY2(instrument.DidGetJobTemplate(fromInstrument, name), qPrintable(instrument.lastTransferError()));
    QString back = name;
    QVERIFY(m_source.DidSetJobTemplate(fromInstrument, back));
    QVERIFY(back != name);
    Ombrel::JobTemplate read;
    QVERIFY(m_source.DidGetJobTemplate(read, back));
    Ombrel::JobTemplateConfig readConfig;
    QVERIFY(m_source.DidGetJobTemplateConfig(readConfig, back));

    QCOMPARE(readConfig.IllumObs(), config.IllumObs());
    QCOMPARE(readConfig.ColorMeasCond(), config.ColorMeasCond());
    QCOMPARE(readConfig.DensMeasCond(), config.DensMeasCond());
    QCOMPARE(readConfig.DensSts(), config.DensSts());
    QCOMPARE(readConfig.WhiteBase(), config.WhiteBase());
    QCOMPARE(readConfig.TintPercentages(), config.TintPercentages());

    const QList<Ombrel::JobTemplateColor*> want = original.patches();
    const QList<Ombrel::JobTemplateColor*> got = read.patches();
    QCOMPARE(got.size(), want.size());
    for (int i = 0; i < want.size(); ++i) {
        compareColor(*got.at(i), *want.at(i));
        QCOMPARE(got.at(i)->patch().patchType, want.at(i)->patch().patchType);
        QCOMPARE(got.at(i)->patch().percentage, want.at(i)->patch().percentage);
        QCOMPARE(got.at(i)->patch().inkOne, want.at(i)->patch().inkOne);
        QCOMPARE(got.at(i)->childPatches().size(), want.at(i)->childPatches().size());
    }
    const Ombrel::JobTemplateColor* tint = got.at(1)->childPatches().first();
    compareColor(*tint, *want.at(1)->childPatches().first());
    QCOMPARE(tint->patch().patchType, Ombrel::Patch::PatchTypeTint);
    QCOMPARE(tint->patch().percentage, 50);
    QCOMPARE(tint->patch().inkOne, QStringLiteral("Spot"));
}

QTEST_GUILESS_MAIN(tst_DatabaseInstrumentRoundTrip)
#include "tst_DatabaseInstrumentRoundTrip.moc"
