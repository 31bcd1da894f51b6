/*
 * Checks which replies of the instrument parse into a version, with what number and segments, and
 * which edition verdicts follow from the result. Each table function declares the columns that its
 * test function fetches by name, so names and types must agree on both sides. Both tests start
 * from InstrumentVersion::parse(); the first compares it with read() on answers of two kinds, the
 * second hands the optional on to EditionRules.
 */
#include "EditionRules.h"
#include "InstrumentVersion.h"

#include <QtTest>

// The one reading of a "Version Get" reply, and the edition rule built on it.
class tst_InstrumentVersion : public QObject
{
    Q_OBJECT

private slots:
    void versions_data();
    void versions();
    void editions_data();
    void editions();
};

using Segments = QVector<qint64>;

void tst_InstrumentVersion::versions_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("number"); // empty: no version
    QTest::addColumn<Segments>("segments");

    QTest::newRow("the instrument's") << "Ombrel Ravin Firmware 4.2.7105" << "4.2.7105" << Segments{4, 2, 7105};
    // The segments follow the groups of the number in order, so a fourth group gives a fourth
    // segment and is not dropped.
    QTest::newRow("a fourth group") << "Ombrel Ravin Firmware 4.0.6370.2" << "4.0.6370.2" << Segments{4, 0, 6370, 2};
    // Tabs and runs of blanks separate words like one blank, yet reply() must still give back the
    // text unchanged, as versions() compares it with the input.
    QTest::newRow("tabs and runs of blanks") << "Ombrel\tRavin  Firmware 4.2.7105" << "4.2.7105"
                                             << Segments{4, 2, 7105};
    QTest::newRow("film edition") << "Ombrel KZ Firmware 4.2.7105" << "4.2.7105" << Segments{4, 2, 7105};
    // Readable, and no version: nothing is made up from its last word.
    QTest::newRow("last word a number") << "X1 what 42" << "" << Segments{};
    QTest::newRow("four words, a number last") << "X1 what is 42" << "" << Segments{};
    QTest::newRow("two groups") << "Ombrel Ravin Firmware 4.2" << "" << Segments{};
    QTest::newRow("a group that is no number") << "Ombrel Ravin Firmware 5.x.1" << "" << Segments{};
    QTest::newRow("an empty group") << "Ombrel Ravin Firmware 4..6370" << "" << Segments{};
    QTest::newRow("a word after the version") << "Ombrel Ravin Firmware 4.2.7105 beta" << "" << Segments{};
    QTest::newRow("three words") << "Ombrel Firmware 4.2.7105" << "" << Segments{};
    QTest::newRow("a trailing blank") << "Ombrel Ravin Firmware 4.2.7105 " << "" << Segments{};
    QTest::newRow("a leading blank") << " Ombrel Ravin Firmware 4.2.7105" << "" << Segments{};
    // 1234567890 would fit a qint64 easily; the group is refused for its ten digits, not for an
    // overflow.
    QTest::newRow("a group too long") << "Ombrel Ravin Firmware 4.2.1234567890" << "" << Segments{};
    QTest::newRow("control bytes") << "Ombrel Ravin\x01 Firmware 4.2.7105" << "" << Segments{};
    QTest::newRow("not decoded") << QString::fromUtf8("Ombrel Ravin Firmware 4.2.7105\xef\xbf\xbd") << ""
                                 << Segments{};
    QTest::newRow("empty") << "" << "" << Segments{};
}

void tst_InstrumentVersion::versions()
{
    QFETCH(QString, reply);
    QFETCH(QString, number);
    QFETCH(Segments, segments);
    const std::optional<InstrumentVersion> version = InstrumentVersion::parse(reply);
    // The number column doubles as the expectation: an empty one demands no version, and the
    // comparisons below are then skipped.
    QCOMPARE(bool(version), !number.isEmpty());
    if (version) {
        QCOMPARE(version->reply(), reply);
        QCOMPARE(version->number(), number);
        QCOMPARE(version->segments(), segments);
    }
    // Only an answer reads as a version.
    QCOMPARE(bool(InstrumentVersion::read(ReplyReader::Answer(ReplyReader::Answer::Kind::Answered, reply))),
             bool(version));
    // The kind of the answer outweighs its text: even a reply that parse() accepts gives no
    // version here.
    QVERIFY(!InstrumentVersion::read(ReplyReader::Answer(ReplyReader::Answer::Kind::Unreadable, reply)));
}

void tst_InstrumentVersion::editions_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("film");
    QTest::addColumn<bool>("m3");

    QTest::newRow("print edition") << "Ombrel Ravin Firmware 4.2.7105" << false << true;
    QTest::newRow("film edition") << "Ombrel KZ Firmware 4.2.7105" << true << false;
    QTest::newRow("film edition, small letters") << "Ombrel Ravin-kz Firmware 4.2.7105" << true << false;
    // A version that does not read never allows M3.
    QTest::newRow("garbled") << "\x7f#?" << false << false;
    QTest::newRow("no version") << "X1 what 42" << false << false;
    QTest::newRow("empty") << "" << false << false;
}

void tst_InstrumentVersion::editions()
{
    QFETCH(QString, reply);
    QFETCH(bool, film);
    QFETCH(bool, m3);
    const std::optional<InstrumentVersion> version = InstrumentVersion::parse(reply);
    // Without a version the && stops before *version is reached, so an unreadable reply counts as
    // no film edition.
    QCOMPARE(version && EditionRules::isFilmEdition(*version), film);
    // The optional itself goes in, because a missing version is a case of its own: M3 is then
    // refused although film is false too.
    QCOMPARE(EditionRules::allowsM3(version), m3);
}

QTEST_GUILESS_MAIN(tst_InstrumentVersion)
#include "tst_InstrumentVersion.moc"
