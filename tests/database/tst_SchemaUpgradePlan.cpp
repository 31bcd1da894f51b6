/*
 * Checks which steps SchemaUpgradePlan::make chooses for a recorded release, and how script file
 * names are formed from two releases counted in tenths. No database is involved: the plan is
 * computed from an optional number alone, where no value means that the database has no system
 * table.
 */
#include "SchemaUpgradePlan.h"

#include <QTest>

#include <optional>

// Lets QtTest store this type in a data column and fetch it again.
Q_DECLARE_METATYPE(std::optional<double>)

class tst_SchemaUpgradePlan : public QObject
{
    Q_OBJECT

private slots:
    void plan_data();
    void plan();
    void scriptNames_data();
    void scriptNames();
};

void tst_SchemaUpgradePlan::plan_data()
{
    QTest::addColumn<std::optional<double>>("recorded");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("steps"); // "migration" for the job-template migration

    // The only row with the migration, which must come straight after the first script and before
    // the next one.
    QTest::newRow("no system table")
        << std::optional<double>() << true
        << QStringList{"OmbrelSchema1-3to1-4conversion.sql", "migration", "OmbrelSchema1-4to1-5conversion.sql",
                       "OmbrelSchema1-5to1-6conversion.sql", "OmbrelSchema1-6to1-7conversion.sql"};
    QTest::newRow("1.4") << std::optional<double>(1.4) << true
                         << QStringList{"OmbrelSchema1-4to1-5conversion.sql", "OmbrelSchema1-5to1-6conversion.sql",
                                        "OmbrelSchema1-6to1-7conversion.sql"};
    QTest::newRow("1.6") << std::optional<double>(1.6) << true << QStringList{"OmbrelSchema1-6to1-7conversion.sql"};
    QTest::newRow("1.7") << std::optional<double>(1.7) << true << QStringList();
    QTest::newRow("1.8 is newer") << std::optional<double>(1.8) << false << QStringList();
    QTest::newRow("1.65 is no release") << std::optional<double>(1.65) << false << QStringList();
    // Well formed as a number, but older than the first release that was ever recorded in a
    // database.
    QTest::newRow("1.0 records no known layout") << std::optional<double>(1.0) << false << QStringList();
    QTest::newRow("0 is unknown") << std::optional<double>(0.0) << false << QStringList();
    QTest::newRow("negative") << std::optional<double>(-1.7) << false << QStringList();
}

void tst_SchemaUpgradePlan::plan()
{
    QFETCH(std::optional<double>, recorded);
    QFETCH(bool, valid);
    QFETCH(QStringList, steps);
    const SchemaUpgradePlan plan = SchemaUpgradePlan::make(recorded);
    QCOMPARE(plan.isValid(), valid);
    // The problem text must be empty exactly when the plan is valid.
    QCOMPARE(plan.problem().isEmpty(), valid);
    QStringList actual;
    // Without a recorded release the count starts one tenth below the first recorded one.
    int tenths = recorded ? plan.fromTenths() : SchemaUpgradePlan::FirstRecordedTenths - 1;
    for (const SchemaUpgradePlan::Step& step : plan.steps()) {
        // A migration has no script name, so a fixed word takes its place in the list.
        actual.append(step.kind == SchemaUpgradePlan::Step::Script ? step.script : QStringLiteral("migration"));
        // Each script takes the database one tenth further.
        QCOMPARE(step.fromTenths, tenths);
        // A migration leaves the count alone: after the script to 1.4 it starts at 14, and so does
        // the script to 1.5.
        if (step.kind == SchemaUpgradePlan::Step::Script)
            QCOMPARE(step.toTenths, ++tenths);
    }
    QCOMPARE(actual, steps);
    QCOMPARE(plan.runsMigration(), !recorded);
}

void tst_SchemaUpgradePlan::scriptNames_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("name");
    // The minor part is left out when it is zero: 10 becomes "1" and 11 becomes "1-1".
    QTest::newRow("whole version") << 10 << QStringLiteral("OmbrelSchema1to1-1conversion.sql");
    // Carries over into the next whole number: 19 is "1-9" and 20 is "2".
    QTest::newRow("to a whole version") << 19 << QStringLiteral("OmbrelSchema1-9to2conversion.sql");
    QTest::newRow("1.6") << 16 << QStringLiteral("OmbrelSchema1-6to1-7conversion.sql");
}

void tst_SchemaUpgradePlan::scriptNames()
{
    QFETCH(int, from);
    QFETCH(QString, name);
    QCOMPARE(SchemaUpgradePlan::scriptName(from, from + 1), name);
}

// Runs without any application object, so computing a plan must not need one.
QTEST_APPLESS_MAIN(tst_SchemaUpgradePlan)
#include "tst_SchemaUpgradePlan.moc"
