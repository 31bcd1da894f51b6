#include "DataAccessor.h"
#include "DatabaseFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace DatabaseFixture;

// A database written before release 1.4 brought to the current release, its
// job templates migrated on the way, whole or not at all.
class tst_JobTemplateMigration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void databaseWithoutTemplatesReachesTheCurrentRelease();
    void templatesAreMigrated();
    void failingMigrationLeavesTheFileAsItWas();

private:
    QString legacyDatabase(const QStringList& extra = {});

    QTemporaryDir _dir;
    QStringList _currentSchema;
    int _count = 0;
};

namespace {

// Three templates: "Press A" (PSO) with five tints of one colour holding a
// spread and a tone-value-increase tolerance, "Press B" (G7) with a tint and a
// grey balance, and "Simple" (SIMPLE), whose density rows derive nothing.
const QStringList TemplateRows{
    "INSERT INTO job_templates (id, name, templateType) VALUES (1, 'Press A', 3), (2, 'Press B', 2), (3, 'Simple', 1)",
    "INSERT INTO job_templates_colorspecification (id, parent_id, color_spec_id, illum, observer) "
    "VALUES (11, 1, 'specA', 'D65', 10), (21, 2, 'specB', '', 2), (31, 3, 'specC', 'D50', 2)",
    "INSERT INTO job_templates_colors (id, job_id, name) VALUES (101, 1, 'Cyan-Solid'), (102, 1, 'Cyan-Tints'), "
    "(201, 2, 'Cyan-Tints'), (202, 2, 'Gray'), (301, 3, 'Spot-Tints')",
    "INSERT INTO job_templates_reflectances (color_id, color_spec_id) "
    "VALUES (101, 'specA'), (101, 'missing'), (102, 'specA'), (201, 'specB')",
    "INSERT INTO job_templates_lab (color_id, color_spec_id) VALUES (101, 'specA')",
    "INSERT INTO job_templates_density (color_id, color_spec_id, status, whiteBase, FilterCategory) "
    "VALUES (102, 'specA', 5, 2, 'M0'), (201, 'specB', 2, 1, 'M3'), (301, 'specC', 7, 9, 'M1')",
    "INSERT INTO job_templates_tolerances (color_id, TemplateTolerance, ToleranceType, ToleranceColorType, "
    "FilterCategory, WhiteBase, DensityStatus, value1) VALUES (101, 1, 'dE', 'Process', 2, 0, 0, 3.5), "
    "(102, 1, 'SPREAD', 'Process', 1, 0, 0, 4), (102, 1, 'dTVI', 'Process', 1, 0, 0, 5)",
    "INSERT INTO patch_types (id, color_id, patchType, inkOne, percentage, targetDotArea) VALUES "
    "(1001, 101, 2, 'Cyan', 100, 0), (1002, 102, 3, 'Cyan', 25, 26.5), (1003, 102, 3, 'Cyan', 50, 52), "
    "(1004, 102, 3, 'Cyan', 75, 0), (1005, 102, 3, 'Cyan', 50, 0), (1006, 102, 3, 'Cyan', 40, 0), "
    "(2001, 201, 3, 'Cyan', 50, 0), (2002, 202, 5, 'Gray', 30, 0), (3001, 301, 3, 'Spot', 50, 10)",
};

} // namespace

void tst_JobTemplateMigration::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
    QVERIFY(openNewDatabase(_dir.filePath(QStringLiteral("current.sqlite"))));
    _currentSchema = schemaDump();
}

QString tst_JobTemplateMigration::legacyDatabase(const QStringList& extra)
{
    const QString path = _dir.filePath(QStringLiteral("legacy-%1.sqlite").arg(++_count));
    if (!build(path, QStringList{QLatin1Char('@') + legacySchemaPath()} + extra))
        return QString();
    DataAccessor::Instance()->setDatabasePath(path);
    return path;
}

void tst_JobTemplateMigration::databaseWithoutTemplatesReachesTheCurrentRelease()
{
    QVERIFY(!legacyDatabase().isEmpty());
    QString reason;
    QVERIFY2(DataAccessor::Instance()->prepareDatabase(&reason), qPrintable(reason));
    double version = 0.0;
    QVERIFY(DataAccessor::Instance()->isValidVersion(1.7, version));
    QCOMPARE(schemaDump(), _currentSchema);
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM job_templates_configuration")).toInt(), 0);
}

void tst_JobTemplateMigration::templatesAreMigrated()
{
    QVERIFY(!legacyDatabase(TemplateRows).isEmpty());
    QString reason;
    QVERIFY2(DataAccessor::Instance()->prepareDatabase(&reason), qPrintable(reason));
    double version = 0.0;
    QVERIFY(DataAccessor::Instance()->isValidVersion(1.7, version));
    QCOMPARE(schemaDump(), _currentSchema);

    // Data rows point at their template's specification by id; a row whose
    // reference names none keeps it, and the rows after it are still re-pointed.
    QCOMPARE(rows(QStringLiteral("SELECT color_id, color_spec_id FROM job_templates_reflectances ORDER BY rowid")),
             (QStringList{"101|11", "101|missing", "102|11", "201|21"}));
    QCOMPARE(rows(QStringLiteral("SELECT color_spec_id FROM job_templates_lab")), QStringList{"11"});

    // Density rows take the settings of their template type; SIMPLE derives none.
    QCOMPARE(rows(QStringLiteral("SELECT color_id, status, whiteBase, FilterCategory FROM job_templates_density "
                                 "ORDER BY color_id")),
             (QStringList{"102|2|1|M3", "201|5|2|M0", "301|7|9|M1"}));

    // Process inks are typed by their colour's name, measured without filter.
    QCOMPARE(rows(QStringLiteral("SELECT ToleranceColorType, FilterCategory FROM job_templates_tolerances "
                                 "WHERE ToleranceType = 'dE'")),
             QStringList{"Process Color Cyan|0"});

    // Every tint patch has a colour of its own in its own template, even where
    // two tints of one template share ink and percentage.
    QCOMPARE(rows(QStringLiteral("SELECT p.id, c.name, c.job_id FROM patch_types p "
                                 "JOIN job_templates_colors c ON c.id = p.color_id WHERE p.patchType = 3 ORDER BY p.id")),
             (QStringList{"1002|Cyan_25%|1", "1003|Cyan_50%|1", "1004|Cyan_75%|1", "1005|Cyan_50%|1",
                          "1006|Cyan_40%|1", "2001|Cyan_50%|2", "3001|Spot_50%|3"}));
    QCOMPARE(value(QStringLiteral("SELECT count(DISTINCT color_id) FROM patch_types WHERE patchType = 3")).toInt(), 7);
    QCOMPARE(rows(QStringLiteral("SELECT name, tolerance FROM job_templates_colors WHERE id > 301 ORDER BY id")),
             (QStringList{"Cyan_25%|1", "Cyan_50%|1", "Cyan_75%|1", "Cyan_50%|1", "Cyan_40%|1", "Cyan_50%|0",
                          "Spot_50%|0"}));

    // The first tint takes the spread and tone-value-increase tolerances over,
    // the later ones get copies, all with PSO's white base and density status.
    QStringList tolerances;
    for (const char* tint : {"Cyan_25%", "Cyan_50%", "Cyan_75%", "Cyan_50%", "Cyan_40%"})
        tolerances << QStringLiteral("%1|SPREAD|1|2|4").arg(QLatin1String(tint)) << QStringLiteral("%1|dTVI|1|2|5").arg(QLatin1String(tint));
    QCOMPARE(rows(QStringLiteral("SELECT c.name, t.ToleranceType, t.WhiteBase, t.DensityStatus, t.value1 "
                                 "FROM job_templates_tolerances t JOIN job_templates_colors c ON c.id = t.color_id "
                                 "WHERE t.ToleranceType IN ('SPREAD', 'dTVI') ORDER BY t.color_id, t.ToleranceType")),
             tolerances);

    // One configuration per template: the first three distinct tints, the grey
    // balances, the illuminant of its specification, the settings of its type.
    QCOMPARE(rows(QStringLiteral("SELECT job_template_id, tintPercOne, tintPercTwo, tintPercThree, grayBalPercOne, "
                                 "grayBalPercTwo, grayBalPercThree, illumObs, colorMeasCond, densMeasCond, "
                                 "densStatus, densWhiteBase FROM job_templates_configuration ORDER BY job_template_id")),
             (QStringList{"1|25|50|75|0|0|0|D65/10|0|3|2|1", "2|50|0|0|30|0|0|D50/2|0|0|5|2",
                          "3|50|0|0|0|0|0|D50/2|0|0|7|0"}));

    // Target dot areas became tone values under the density condition.
    QCOMPARE(rows(QStringLiteral("SELECT c.name, v.FilterCategory, v.toneValue, v.densityStatus, v.color_spec_id "
                                 "FROM job_templates_tonevalues v JOIN job_templates_colors c ON c.id = v.color_id "
                                 "ORDER BY v.rowid")),
             (QStringList{"Cyan_25%|M3|26.5|2|11", "Cyan_50%|M3|52|2|11", "Spot_50%|M0|10|7|31"}));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM patch_types WHERE targetDotArea <> 0")).toInt(), 0);
    QCOMPARE(rows(QStringLiteral("SELECT * FROM pragma_foreign_key_check")), QStringList());
}

void tst_JobTemplateMigration::failingMigrationLeavesTheFileAsItWas()
{
    // A test trigger fails the third tint colour of "Press A".
    const QString trigger = QStringLiteral(
        "CREATE TRIGGER test_forced_failure BEFORE INSERT ON job_templates_colors WHEN NEW.name = 'Cyan_75%' "
        "BEGIN SELECT RAISE(ABORT, 'forced failure'); END");
    const QString path = legacyDatabase(TemplateRows + QStringList{trigger});
    QVERIFY(!path.isEmpty());
    const QByteArray before = fileBytes(path);

    QString reason;
    QVERIFY(!DataAccessor::Instance()->prepareDatabase(&reason));
    QVERIFY2(reason.contains(QLatin1String("forced failure")), qPrintable(reason));
    QVERIFY2(reason.contains(QDir::toNativeSeparators(path)), qPrintable(reason));
    QVERIFY(!DataAccessor::Instance()->doesTableExist(QStringLiteral("system")));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM job_templates_colors")).toInt(), 5);
    DataAccessor::Instance()->setDatabasePath(path);
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("legacy-%1*").arg(_count)}, QDir::Files),
             QStringList{QFileInfo(path).fileName()});

    // Without the trigger the same file converts on the next start.
    QVERIFY(build(path, {QStringLiteral("DROP TRIGGER test_forced_failure")}));
    DataAccessor::Instance()->setDatabasePath(path);
    QVERIFY2(DataAccessor::Instance()->prepareDatabase(&reason), qPrintable(reason));
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM job_templates_configuration")).toInt(), 3);
}

QTEST_GUILESS_MAIN(tst_JobTemplateMigration)
#include "tst_JobTemplateMigration.moc"
