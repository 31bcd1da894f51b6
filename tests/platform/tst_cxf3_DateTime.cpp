/*
 * Checks lmx::c_datetime through its text form and through separate fields, looking at both the
 * returned code and the value left behind. Accepted text must come back from as_string in the
 * expected spelling and parse again to an equal value. Refused text or fields must leave the
 * object as it was. Qt Test runs a test once per row of the function with the same name plus
 * _data, and each run builds its own value.
 */
#include "LmxDateTime.h"

#include <QtTest>

// xs:dateTime values: reading every form other writers use, writing ours,
// refusing values out of range without throwing.
class tst_cxf3_DateTime : public QObject
{
    Q_OBJECT

private slots:
    void reads_data();
    void reads();
    void refusesBadText_data();
    void refusesBadText();
    void refusesBadFields_data();
    void refusesBadFields();
};

void tst_cxf3_DateTime::reads_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("hasZone");
    // Signed offset in minutes: +05:30 gives 5 * 60 + 30 = 330. Text without a zone and text
    // ending in Z both expect 0, so only hasZone tells them apart.
    QTest::addColumn<int>("zone");
    QTest::addColumn<QString>("written");

    QTest::newRow("plain") << "2024-03-05T07:08:09" << 9.0 << false << 0 << "2024-03-05T07:08:09";
    QTest::newRow("fraction") << "2024-03-05T07:08:09.25" << 9.25 << false << 0 << "2024-03-05T07:08:09.25";
    QTest::newRow("UTC") << " 2024-03-05T07:08:09Z\n" << 9.0 << true << 0 << "2024-03-05T07:08:09Z";
    QTest::newRow("east") << "2024-03-05T07:08:09.5+05:30" << 9.5 << true << 330 << "2024-03-05T07:08:09.5+05:30";
    QTest::newRow("west") << "2024-03-05T07:08:00-08:00" << 0.0 << true << -480 << "2024-03-05T07:08:00-08:00";
    QTest::newRow("leap day") << "2024-02-29T23:59:59.999" << 59.999 << false << 0 << "2024-02-29T23:59:59.999";
}

void tst_cxf3_DateTime::reads()
{
    QFETCH(QString, text);
    QFETCH(double, seconds);
    QFETCH(bool, hasZone);
    QFETCH(int, zone);
    QFETCH(QString, written);

    lmx::c_datetime value;
    QCOMPARE(value.from_string(text.toStdString()), lmx::ELMX_OK);
    QCOMPARE(value.get_year(), 2024);
    QCOMPARE(value.get_seconds(), seconds);
    QCOMPARE(value.has_zone(), hasZone);
    QCOMPARE(value.get_zone(), zone);
    QCOMPARE(QString::fromStdString(value.as_string()), written);

    lmx::c_datetime again;
    QCOMPARE(again.from_string(value.as_string()), lmx::ELMX_OK);
    QVERIFY(again == value);
}

void tst_cxf3_DateTime::refusesBadText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("date only") << "2024-03-05";
    QTest::newRow("space for T") << "2024-03-05 07:08:09";
    QTest::newRow("month 13") << "2024-13-05T07:08:09";
    QTest::newRow("no leap day") << "2023-02-29T07:08:09";
    QTest::newRow("minute 60") << "2024-03-05T07:60:09";
    QTest::newRow("second 60") << "2024-03-05T07:08:60";
    QTest::newRow("bad zone") << "2024-03-05T07:08:09+5";
    QTest::newRow("zone too far") << "2024-03-05T07:08:09+15:00";
    QTest::newRow("trailing text") << "2024-03-05T07:08:09Zx";
    QTest::newRow("empty fraction") << "2024-03-05T07:08:09.";
    QTest::newRow("empty") << "";
}

void tst_cxf3_DateTime::refusesBadText()
{
    QFETCH(QString, text);
    lmx::c_datetime value;
    QCOMPARE(value.from_string(text.toStdString()), lmx::ELMX_VALUE_BAD_FORMAT);
    QVERIFY(value == lmx::c_datetime()); // the old value stays
}

void tst_cxf3_DateTime::refusesBadFields_data()
{
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("hours");
    QTest::addColumn<double>("seconds");
    QTest::newRow("negative seconds") << 5 << 1 << 10 << -1.0;
    // Cut to a whole number this would become 0 and pass, so the range check has to see the
    // fraction.
    QTest::newRow("just below zero") << 5 << 1 << 10 << -0.001;
    // Every ordered comparison with NaN is false, so a check that only asks for "below 0 or at
    // least 60" would let it in.
    QTest::newRow("NaN seconds") << 5 << 1 << 10 << qQNaN();
    QTest::newRow("month 0") << 0 << 1 << 10 << 0.0;
    QTest::newRow("31 April") << 4 << 31 << 10 << 0.0;
    QTest::newRow("hour 24") << 5 << 1 << 24 << 0.0;
}

void tst_cxf3_DateTime::refusesBadFields()
{
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(int, hours);
    QFETCH(double, seconds);

    lmx::c_datetime value;
    // Starts from a valid value that differs from the default, so a refused call that stored some
    // fields or reset the object would show up below.
    QCOMPARE(value.set(2024, 3, 5, 7, 8, 9), lmx::ELMX_OK);
    const lmx::c_datetime before = value;
    QCOMPARE(value.set(2024, month, day, hours, 0, seconds), lmx::ELMX_VALUE_BAD_FORMAT);
    QVERIFY(value == before);
    // Only rows with negative seconds go on to set_seconds. The bad date and hour rows carry a
    // valid 0.0, and NaN < 0 is false, so that row stops at set.
    if (seconds < 0) {
        QCOMPARE(value.set_seconds(seconds), lmx::ELMX_VALUE_BAD_FORMAT);
        QVERIFY(value == before);
    }
}

QTEST_APPLESS_MAIN(tst_cxf3_DateTime)
#include "tst_cxf3_DateTime.moc"
