#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "LocalContent.h"
#include "SwatchColors.h"
#include "SimulatedInstrument.h"
#include "TransferLibraryProvider.h"

#include <QtTest>

#include <cmath>
#include <memory>

using namespace Ombrel;
using LocalContent::TestDatabase;

// One colour shows one swatch wherever it appears: the colour as entered, the
// local library's list (the value stored with it), the colour reopened from
// the database, the instrument library's list and the colour read back from
// the instrument. Each kind of colour data the swatch can come from has a row.
class tst_SwatchAgreement : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyViewShowsTheSameSwatch_data();
    void everyViewShowsTheSameSwatch();
    void copiedTemplateShowsTheInstrumentsSwatches();
    void spectrumUnderAnotherIlluminantIsPaintedUnderD50OnTheInstrument();

private:
    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_source;
    TransferLibraryProvider m_provider;
};

namespace {

// The colour cell of the library list models.
constexpr int ColorColumn = 6;

QColor packedColor(const QVariant& cell)
{
    const qlonglong packed = cell.toLongLong();
    return QColor(int(packed & 0xff), int((packed >> 8) & 0xff), int((packed >> 16) & 0xff));
}

// The instrument's replies carry six significant digits: a channel may differ by one.
bool withinOne(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
           && std::abs(a.blue() - b.blue()) <= 1;
}

QVariant colourCell(QAbstractItemModel& model)
{
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    return model.rowCount() == 1 ? model.index(0, ColorColumn).data() : QVariant();
}

QColor swatchOf(const ColorLibraryColor& color)
{
    QColor swatch;
    return color.DidGetRGBColor(swatch) ? swatch : QColor();
}

} // namespace

void tst_SwatchAgreement::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_SwatchAgreement::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
}

void tst_SwatchAgreement::cleanup()
{
    m_database.reset();
}

void tst_SwatchAgreement::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_SwatchAgreement::everyViewShowsTheSameSwatch_data()
{
    SwatchColors::addRows();
}

void tst_SwatchAgreement::everyViewShowsTheSameSwatch()
{
    QFETCH(SwatchColors::DataSets, sets);
    QFETCH(QString, expected);

    const QString colorName = QStringLiteral("Brand Red");
    const ColorLibraryColor entered = SwatchColors::makeColor(colorName, sets);
    const QColor swatch = swatchOf(entered);
    QVERIFY(swatch.isValid());
    if (!expected.isEmpty())
        QCOMPARE(swatch.name(), expected);

    ColorLibrary library;
    QVERIFY(library.AddColor(entered.clone()));
    QString name = QStringLiteral("Brand");
    QVERIFY(m_source.DidSetColorLibrary(library, name));

    // The local list and the colour reopened for editing.
    // The data source keeps its list model.
    QAbstractItemModel* localList =
        m_source.itemModelForColorLibraryWithName(name, GeneralListItem::E_ColorLibrary, FilterNone);
    QVERIFY(localList);
    QCOMPARE(packedColor(colourCell(*localList)).name(), swatch.name());
    ColorLibraryColor reopened;
    QVERIFY(m_source.DidGetColorLibraryColorWithName(reopened, name, colorName));
    QCOMPARE(swatchOf(reopened).name(), swatch.name());

    // The instrument's list and the colour read back from it.
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QVERIFY2(instrument.DidSetColorLibrary(library, name), qPrintable(instrument.lastTransferError()));
    std::unique_ptr<QAbstractItemModel> instrumentList(
        m_provider.makeColorLibraryModel(instrument, name, GeneralListItem::E_ColorLibrary, FilterNone));
    QVERIFY(instrumentList);
    const QColor listed = packedColor(colourCell(*instrumentList));
    QVERIFY2(withinOne(listed, swatch), qPrintable(listed.name() + QStringLiteral(" vs ") + swatch.name()));
    ColorLibrary fromInstrument;
    QVERIFY2(instrument.DidGetColorLibrary(fromInstrument, name), qPrintable(instrument.lastTransferError()));
    QCOMPARE(fromInstrument.colorCount(), 1);
    const QColor readBack = swatchOf(*fromInstrument.colors().first());
    QVERIFY2(withinOne(readBack, swatch), qPrintable(readBack.name() + QStringLiteral(" vs ") + swatch.name()));
}

// The instrument's own template, whose solids hold a density under M0 and
// their colour (L*a*b*) under M1, copied to the local side: every patch shows
// on the local list the swatch the instrument's list shows, the solids and the
// paper read back from the database paint it, and a tint mixes its own.
void tst_SwatchAgreement::copiedTemplateShowsTheInstrumentsSwatches()
{
    constexpr int NameColumn = 1;
    constexpr int PatchTypeColumn = 8;
    const QString name = QStringLiteral("Coated Proof");
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    std::unique_ptr<QAbstractItemModel> instrumentList(m_provider.makeJobTemplateModel(instrument, name, true, FilterNone));
    QVERIFY(instrumentList);
    while (instrumentList->canFetchMore(QModelIndex()))
        instrumentList->fetchMore(QModelIndex());
    QMap<QString, QColor> onTheInstrument;
    for (int row = 0; row < instrumentList->rowCount(); ++row) {
        const int type = instrumentList->index(row, PatchTypeColumn).data().toInt();
        const QVariant colour = instrumentList->index(row, ColorColumn).data();
        // Paper and solids: the kinds whose swatch both lists show.
        if (type == 1 || type == 2) {
            QVERIFY(colour.isValid());
            onTheInstrument.insert(instrumentList->index(row, NameColumn).data().toString(), packedColor(colour));
        }
    }
    QCOMPARE(onTheInstrument.keys(), (QStringList{QStringLiteral("Cyan"), QStringLiteral("Orange"),
                                                  QStringLiteral("Paper")}));

    QString local = name;
    QVERIFY2(m_source.copyJobLibraryFromDataSource(local, &instrument, GeneralListItem::E_JobTemplate),
             qPrintable(instrument.lastTransferError()));
    QAbstractItemModel* localList = m_source.itemModelForJobTemplateWithName(local, true, FilterNone);
    QVERIFY(localList);
    QMap<QString, QColor> onTheLocalSide;
    for (int row = 0; row < localList->rowCount(); ++row) {
        const QString patch = localList->index(row, NameColumn).data().toString();
        if (onTheInstrument.contains(patch))
            onTheLocalSide.insert(patch, packedColor(localList->index(row, ColorColumn).data()));
    }
    QCOMPARE(onTheLocalSide.keys(), onTheInstrument.keys());

    JobTemplate read;
    QVERIFY(m_source.DidGetJobTemplate(read, local));
    QMap<QString, JobTemplateColor*> byName;
    QList<JobTemplateColor*> patches = read.patches();
    for (int i = 0; i < patches.size(); ++i) {
        byName.insert(patches.at(i)->name(), patches.at(i));
        patches += patches.at(i)->childPatches();
    }
    for (auto it = onTheInstrument.cbegin(); it != onTheInstrument.cend(); ++it) {
        const QColor listed = onTheLocalSide.value(it.key());
        QVERIFY2(withinOne(listed, it.value()), qPrintable(it.key() + QStringLiteral(": ") + listed.name()
                                                           + QStringLiteral(" vs ") + it.value().name()));
        QVERIFY(byName.contains(it.key()));
        const QColor painted = swatchOf(*byName.value(it.key()));
        QVERIFY2(withinOne(painted, it.value()), qPrintable(it.key() + QStringLiteral(": ") + painted.name()
                                                            + QStringLiteral(" vs ") + it.value().name()));
    }

    JobTemplateColor* tint = byName.value(QStringLiteral("Cyan 50"));
    QVERIFY(tint);
    QColor mixed;
    QVERIFY(tint->DidGetRGBForTintColor(mixed, byName.value(QStringLiteral("Cyan")), byName.value(QStringLiteral("Paper"))));
    QVERIFY(mixed != swatchOf(*byName.value(QStringLiteral("Paper"))));
}

// The instrument keeps no illuminant with a spectrum: a colour painted from a
// spectrum under A/10 shows that swatch on the local side (the colour and its
// list) and the spectrum's D50/2 swatch on the instrument's list.
void tst_SwatchAgreement::spectrumUnderAnotherIlluminantIsPaintedUnderD50OnTheInstrument()
{
    const QString colorName = QStringLiteral("Brand Red");
    const ColorLibraryColor underA = SwatchColors::makeColor(
        colorName, {{FilterM0, ColorSpaceSpectral, SwatchColors::brandRed(), QStringLiteral("A/10")}});
    const ColorLibraryColor underD50 =
        SwatchColors::makeColor(colorName, {{FilterM0, ColorSpaceSpectral, SwatchColors::brandRed(), {}}});
    const QColor local = swatchOf(underA);
    const QColor d50 = swatchOf(underD50);
    QVERIFY(local.isValid() && d50.isValid());
    QVERIFY2(!withinOne(local, d50), qPrintable(local.name() + QStringLiteral(" vs ") + d50.name()));

    ColorLibrary library;
    QVERIFY(library.AddColor(underA.clone()));
    QString name = QStringLiteral("Brand");
    QVERIFY(m_source.DidSetColorLibrary(library, name));
    QAbstractItemModel* localList =
        m_source.itemModelForColorLibraryWithName(name, GeneralListItem::E_ColorLibrary, FilterNone);
    QVERIFY(localList);
    QCOMPARE(packedColor(colourCell(*localList)).name(), local.name());

    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QVERIFY2(instrument.DidSetColorLibrary(library, name), qPrintable(instrument.lastTransferError()));
    std::unique_ptr<QAbstractItemModel> instrumentList(
        m_provider.makeColorLibraryModel(instrument, name, GeneralListItem::E_ColorLibrary, FilterNone));
    QVERIFY(instrumentList);
    const QColor listed = packedColor(colourCell(*instrumentList));
    QVERIFY2(withinOne(listed, d50), qPrintable(listed.name() + QStringLiteral(" vs ") + d50.name()));
}

QTEST_MAIN(tst_SwatchAgreement)
#include "tst_SwatchAgreement.moc"
