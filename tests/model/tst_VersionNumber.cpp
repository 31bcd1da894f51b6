/*
 * Pins down when an offered version counts as newer than the installed one. Versions are compared
 * segment by segment as numbers, and the build decides only when they are equal. The table feeds
 * both pairs to the comparison, including blanks, missing segments and text that is no number; a
 * last test ties the rules to the product's own version constants.
 */
#include "OmbrelVersion.h"
#include "VersionNumber.h"

#include <QtTest>

class tst_VersionNumber : public QObject
{
    Q_OBJECT

private slots:
    void isNewer_data();
    void isNewer();
    void installedVersionKeepsItsBlank();
};

void tst_VersionNumber::isNewer_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("installedVersion");
    QTest::addColumn<QString>("installedBuild");
    QTest::addColumn<bool>("newer");

    QTest::newRow("newer version") << "1.8" << "3900" << "1.7 " << "3814" << true;
    QTest::newRow("same version and build") << "1.7" << "3814" << "1.7 " << "3814" << false;
    QTest::newRow("same version, higher build") << "1.7" << "3900" << "1.7 " << "3814" << true;
    QTest::newRow("same version, lower build") << "1.7" << "3000" << "1.7 " << "3814" << false;
    // Segments compare as numbers: 10 is above 9, though as text "1.10" would sort before "1.9".
    // The version settles it, so build 1 against 9999 does not matter.
    QTest::newRow("two-digit segment") << "1.10" << "1" << "1.9" << "9999" << true;
    QTest::newRow("older two-digit segment") << "1.9" << "9999" << "1.10" << "1" << false;
    QTest::newRow("three segments") << "2.0.1" << "0" << "1.7 " << "3814" << true;
    // "1.8" is filled up to 1.8.0, the versions tie, and 4000 against 3999 makes it newer.
    QTest::newRow("missing segment is 0, builds decide") << "1.8" << "4000" << "1.8.0" << "3999" << true;
    QTest::newRow("missing segment is 0, equal builds") << "1.8.0" << "4000" << "1.8" << "4000" << false;
    QTest::newRow("blanks around segments") << " 1 . 9 " << " 12 " << "1.9" << "11" << true;
    // "abc" reads as 0 and ties with "0.0", so the builds decide; against 1.7 in the next row it
    // loses whatever its build.
    QTest::newRow("no number reads 0") << "abc" << "9999" << "0.0" << "1" << true;
    QTest::newRow("no number against a version") << "abc" << "9999" << "1.7 " << "1" << false;
    // "-1" reads as 0, which makes this 0.9 against 0.9 with equal builds. Dropping just the sign
    // would give 1.9 and a wrong "newer".
    QTest::newRow("signed segment reads 0") << "-1.9" << "1" << "0.9" << "1" << false;
    QTest::newRow("build that is no number") << "1.7" << "x" << "1.7" << "0" << false;
}

void tst_VersionNumber::isNewer()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, installedVersion);
    QFETCH(QString, installedBuild);
    QFETCH(bool, newer);
    QCOMPARE(VersionNumber::isNewer(version, build, installedVersion, installedBuild), newer);
}

void tst_VersionNumber::installedVersionKeepsItsBlank()
{
    // The trailing blank belongs to the constant. segments() has to cope with it and still yield 1
    // and 7.
    QCOMPARE(QString::fromLatin1(OmbrelVersion::Version), QStringLiteral("1.7 "));
    QCOMPARE(QString::fromLatin1(OmbrelVersion::Build), QStringLiteral("3814"));
    QCOMPARE(VersionNumber::segments(QString::fromLatin1(OmbrelVersion::Version)), (QVector<quint64>{1, 7}));
}

QTEST_APPLESS_MAIN(tst_VersionNumber)
#include "tst_VersionNumber.moc"
