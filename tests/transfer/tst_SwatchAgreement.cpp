#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "InstrumentSource.h"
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

QTEST_MAIN(tst_SwatchAgreement)
#include "tst_SwatchAgreement.moc"
