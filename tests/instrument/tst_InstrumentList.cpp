/*
 * Checks how InstrumentList::names turns the text of a list reply into names, using fixed strings
 * alone, so no instrument or simulator is connected. names_data() fills a table of replies, and Qt
 * Test runs names() once per row. The rows pin down three layouts: libraries and job templates
 * come separated by blanks, jobs each follow a number such as <01>, and profiles stand one per
 * line with SUCCESS as the closing line. Rows share no state, so their order is free.
 */
#include "InstrumentList.h"

#include <QtTest>

// The instrument's list replies: a list counts only when every entry reads,
// so that an unread entry is never taken for an item that is not there.
class tst_InstrumentList : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
};

using Kind = InstrumentList::Kind;
// Lets Qt Test keep the enum in a data column; it has to stand before the first addColumn<Kind>.
Q_DECLARE_METATYPE(InstrumentList::Kind)

void tst_InstrumentList::names_data()
{
    // Names and types here must match the QFETCH lines in names(), and each row streams its values
    // in this order.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("libraries") << Kind::ColorLibrary << "Brand Process\\u0020Colours" << true
                               << QStringList{"Brand", "Process Colours"};
    // An empty list is a value holding no names, distinct from the null result of an unread reply.
    QTest::newRow("empty list") << Kind::ColorLibrary << "" << true << QStringList();
    QTest::newRow("line end after the list") << Kind::JobTemplate << "Coated\\u0020Proof\r\n" << true
                                             << QStringList{"Coated Proof"};
    // Not its low byte: "\u0141ib" listed is not "Aib".
    QTest::newRow("unescaped character") << Kind::ColorLibrary << QStringLiteral("\u0141ib") << true
                                         << QStringList{QStringLiteral("\u0141ib")};
    QTest::newRow("escaped control character") << Kind::ColorLibrary << "Brand Pr\\u0001ess" << false << QStringList();
    // Only two hex digits follow the u, where an escape has four.
    QTest::newRow("backslash that starts no escape") << Kind::ColorLibrary << "Brand A\\u12" << false << QStringList();
    QTest::newRow("undecodable bytes") << Kind::ColorLibrary << QStringLiteral("Brand \uFFFD\uFFFD") << false
                                       << QStringList();
    QTest::newRow("raw control character") << Kind::JobTemplate << QStringLiteral("A\u0002B") << false << QStringList();
    QTest::newRow("name longer than the instrument keeps") << Kind::ColorLibrary << QString(256, QLatin1Char('x'))
                                                           << false << QStringList();
    // The one rule of escapes of every name, and the limit of each kind.
    QTest::newRow("backslash before a non-hex digit") << Kind::JobTemplate << "Red\\u00G1" << false << QStringList();
    // The entry number does not count towards the limit: 24 characters arrive, 20 of them the
    // name.
    QTest::newRow("job name of 20") << Kind::Job << "<01>" + QString(20, QLatin1Char('j')) << true
                                    << QStringList{QString(20, QLatin1Char('j'))};
    QTest::newRow("job name of 21") << Kind::Job << "<01>" + QString(21, QLatin1Char('j')) << false << QStringList();
    QTest::newRow("profile name of 20") << Kind::UserProfile << QString(20, QLatin1Char('p')) + "\nSUCCESS" << true
                                        << QStringList{QString(20, QLatin1Char('p'))};
    QTest::newRow("profile name of 21") << Kind::UserProfile << QString(21, QLatin1Char('p')) + "\nSUCCESS" << false
                                        << QStringList();
    QTest::newRow("library name of 21") << Kind::ColorLibrary << QString(21, QLatin1Char('l')) << true
                                        << QStringList{QString(21, QLatin1Char('l'))};
    // Entries are told apart before escapes are decoded, so the decoded <12> stays part of the
    // second name.
    QTest::newRow("jobs") << Kind::Job << "<01>Press\\u00201 <02>A\\u003C12\\u003E" << true
                          << QStringList{"Press 1", "A<12>"};
    QTest::newRow("job without its entry number") << Kind::Job << "<01>A B" << false << QStringList();
    QTest::newRow("job entry without a name") << Kind::Job << "<01>A <02>" << false << QStringList();
    QTest::newRow("profiles") << Kind::UserProfile << "Default\nPress\\u0020Room\nSUCCESS" << true
                              << QStringList{"Default", "Press Room"};
    // Only the last line is the status; the SUCCESS before it is a name.
    QTest::newRow("profile named like the status") << Kind::UserProfile << "Default\nSUCCESS\nSUCCESS" << true
                                                   << QStringList{"Default", "SUCCESS"};
    QTest::newRow("no profiles") << Kind::UserProfile << "SUCCESS" << true << QStringList();
    QTest::newRow("profiles without the status") << Kind::UserProfile << "Default\nPress" << false << QStringList();
    QTest::newRow("profiles answered with a word") << Kind::UserProfile << "SUCCESS\nERROR" << false << QStringList();
    // Half of a surrogate pair is no character: a name holding one is none,
    // and a profile could hide behind it.
    QTest::newRow("profile with an escaped lone first half") << Kind::UserProfile
                                                             << "Default\nPress\\uD800\nSUCCESS" << false << QStringList();
    QTest::newRow("library with an escaped lone second half") << Kind::ColorLibrary << "Brand \\uDC00Inks" << false
                                                              << QStringList();
    QTest::newRow("profile with a raw blank") << Kind::UserProfile << "Default\nCy an\nSUCCESS" << false << QStringList();
    // The halves D83D and DE00 combine to 10000 + 3D * 400 + 200 = 1F600, all in hex.
    QTest::newRow("escaped surrogate pair") << Kind::UserProfile << "Hue\\uD83D\\uDE00\nSUCCESS" << true
                                            << QStringList{QString::fromUcs4(U"Hue\U0001F600")};
}

void tst_InstrumentList::names()
{
    QFETCH(Kind, kind);
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(QStringList, names);

    const std::optional<QStringList> read = InstrumentList::names(kind, reply);
    QCOMPARE(read.has_value(), reads);
    // A failed QCOMPARE returns from the test, so the optional is dereferenced only when it holds
    // a list.
    if (reads)
        QCOMPARE(*read, names);
}

QTEST_GUILESS_MAIN(tst_InstrumentList)
#include "tst_InstrumentList.moc"
