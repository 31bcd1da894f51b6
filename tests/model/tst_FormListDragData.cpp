/*
 * Tests the drag payload in both directions: write and encode turn a source and its rows into
 * bytes, and read and decode turn them back into rows and a pointer found in the list of known
 * sources. The round trips pass through QMimeData, while the refusals feed altered or handmade
 * bytes first to decode and then to read. The two fake sources are members, so their addresses
 * hold for the whole run and can be compared.
 */
#include "FakeDataSource.h"
#include "FormListDragData.h"

#include <QDataStream>
#include <QMimeData>
#include <QtEndian>
#include <QtTest>

typedef QVector<FormListDragData::Item> Items;
// Lets addColumn and QFETCH carry a whole list of rows inside a QVariant.
Q_DECLARE_METATYPE(Items)

// The payload of a drag of list rows between pages names its data source and
// is accepted only from this process.
class tst_FormListDragData : public QObject
{
    Q_OBJECT

private slots:
    void roundTripFindsTheNamedSource_data();
    void roundTripFindsTheNamedSource();
    void payloadCarriesNoAddress();
    void refusals_data();
    void refusals();
    void missingFormatIsRefused();

private:
    FakeDataSource m_database{QStringLiteral("Database")};
    FakeDataSource m_instrument{QStringLiteral("Instrument")};
    // The list only points at the members and owns nothing.
    QVector<DataSourceInterface*> known() { return {&m_database, &m_instrument}; }
};

namespace {

// The second name has letters outside ASCII, so the round trip covers text encoding too, and the
// two item types differ, so a swap would show.
const Items twoLibraries = {{QStringLiteral("Brand colours"), GeneralListItem::E_ColorLibrary},
                            {QStringLiteral("Kolvane \u00c9t\u00e9"), GeneralListItem::E_KolvaneLibrary}};

QByteArray bigEndian(quint64 value)
{
    // The most significant byte comes first: 1 becomes seven zero bytes and then 01.
    QByteArray bytes(8, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray littleEndian(quint64 value)
{
    QByteArray bytes(8, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

void tst_FormListDragData::roundTripFindsTheNamedSource_data()
{
    QTest::addColumn<bool>("fromInstrument");
    QTest::addColumn<Items>("items");

    QTest::newRow("two libraries from the database") << false << twoLibraries;
    QTest::newRow("profile from the instrument")
        << true << Items{{QStringLiteral("Night shift"), GeneralListItem::E_UserProfile}};
    // A drag without rows is valid: read returns true with an empty list, unlike a refusal.
    QTest::newRow("no rows") << true << Items{};
    QTest::newRow("same name twice keeps both rows")
        << false << Items{{QStringLiteral("A"), GeneralListItem::E_Job}, {QStringLiteral("A"), GeneralListItem::E_JobTemplate}};
}

void tst_FormListDragData::roundTripFindsTheNamedSource()
{
    QFETCH(bool, fromInstrument);
    QFETCH(Items, items);

    DataSourceInterface& from = fromInstrument ? static_cast<DataSourceInterface&>(m_instrument) : m_database;
    QMimeData mime;
    FormListDragData::write(mime, from, items);
    QVERIFY(mime.hasFormat(QStringLiteral("application/x-dndFormListData")));

    DataSourceInterface* source = nullptr;
    Items read;
    QVERIFY(FormListDragData::read(mime, known(), source, read));
    // Pointers are compared, so the name in the payload has to lead back to the very object that
    // wrote it.
    QCOMPARE(source, &from);
    QCOMPARE(read, items);
}

void tst_FormListDragData::payloadCarriesNoAddress()
{
    const QByteArray payload = FormListDragData::encode(m_database, twoLibraries);
    for (const DataSourceInterface* source : {static_cast<DataSourceInterface*>(&m_database),
                                              static_cast<DataSourceInterface*>(&m_instrument)}) {
        // The address is widened to 64 bits and searched for in four forms: raw in both byte
        // orders, since QDataStream writes big-endian by default while a plain memory copy follows
        // the machine, and as decimal and hexadecimal text.
        const quint64 address = quint64(quintptr(source));
        QVERIFY(!payload.contains(bigEndian(address)));
        QVERIFY(!payload.contains(littleEndian(address)));
        QVERIFY(!payload.contains(QByteArray::number(address)));
        QVERIFY(!payload.contains(QByteArray::number(address, 16)));
    }
}

void tst_FormListDragData::refusals_data()
{
    QTest::addColumn<QByteArray>("payload");

    const qint64 self = QCoreApplication::applicationPid();
    // The valid payload that the truncated, trailing and foreign rows are made from, so each of
    // them differs from an accepted one in a single respect.
    const QByteArray good = FormListDragData::encode(QStringLiteral("Database"), self, twoLibraries);

    // Everything but the process id is right here, so only the check of that id can refuse it.
    QTest::newRow("another process") << FormListDragData::encode(QStringLiteral("Database"), self + 1, twoLibraries);
    QTest::newRow("unknown source") << FormListDragData::encode(QStringLiteral("Cloud"), self, twoLibraries);
    QTest::newRow("source name in other case") << FormListDragData::encode(QStringLiteral("database"), self, twoLibraries);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() - 3);
    // The length is given because the literal starts with a zero byte; without it the array would
    // end there and add nothing.
    QTest::newRow("trailing bytes") << good + QByteArray("\x00\x01", 2);
    // The value 9 is forced into the enum and encoded as it stands, so the refusal has to come
    // from the reading side.
    QTest::newRow("unknown item type")
        << FormListDragData::encode(QStringLiteral("Database"), self,
                                    Items{{QStringLiteral("x"), GeneralListItem::EListItemType(9)}});

    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QTest::newRow("foreign format") << wrongMagic;

    // A count far beyond the rows present must not be trusted.
    QByteArray hugeCount;
    {
        QDataStream out(&hugeCount, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        // Written field by field because encode is given rows, not a count. The count claims
        // 4294967295 rows and one follows, so the reader has to stop at the end of the data
        // instead of reserving room for all of them.
        out << quint32(0x4f4d464c) << quint8(1) << QStringLiteral("Database") << self << quint32(0xffffffff)
            << QStringLiteral("one") << qint32(1);
    }
    QTest::newRow("count beyond the rows") << hugeCount;

    // The layout of an address-carrying drag: a variant holding a 64-bit number.
    QByteArray addressCargo;
    {
        QDataStream out(&addressCargo, QIODevice::WriteOnly);
        out << QVariant(qulonglong(quintptr(&good))) << QStringLiteral("Brand colours") << qint32(1);
    }
    QTest::newRow("address cargo") << addressCargo;
}

void tst_FormListDragData::refusals()
{
    QFETCH(QByteArray, payload);

    // Both outputs start out filled, so the checks below prove that a refusal clears them and does
    // not merely leave them alone.
    DataSourceInterface* source = &m_database;
    Items items = twoLibraries;
    QVERIFY(!FormListDragData::decode(payload, known(), source, items));
    QVERIFY(!source);
    QVERIFY(items.isEmpty());

    QMimeData mime;
    mime.setData(FormListDragData::mimeType(), payload);
    QVERIFY(!FormListDragData::read(mime, known(), source, items));
}

void tst_FormListDragData::missingFormatIsRefused()
{
    QMimeData mime;
    mime.setText(QStringLiteral("Zuvid Erurary"));
    DataSourceInterface* source = nullptr;
    Items items;
    QVERIFY(!FormListDragData::read(mime, known(), source, items));

    // A known source missing from the reader's list is refused too.
    FormListDragData::write(mime, m_instrument, twoLibraries);
    // The same QMimeData now holds the format, so only the shorter list of sources can cause this
    // refusal.
    QVERIFY(!FormListDragData::read(mime, {&m_database}, source, items));
    // A null entry in the list is passed over, and the search goes on to the source behind it.
    QVERIFY(FormListDragData::read(mime, {nullptr, &m_instrument}, source, items));
    QCOMPARE(source, static_cast<DataSourceInterface*>(&m_instrument));
}

QTEST_GUILESS_MAIN(tst_FormListDragData)
#include "tst_FormListDragData.moc"
