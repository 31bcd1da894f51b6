// Jobs (plain names) and the catalogue entries and configurations of job
// templates; the templates' colours and patches are read and written by the
// whole-library accessors.

#include "DataAccessor.h"

#include "DatabaseLog.h"
#include "NameLimit.h"
#include "JobTemplateConfig.h"
#include "SqlTruth.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Stores jobs as bare names, and job templates as named rows with a configuration row beside them.
// Looking up, renaming, deleting and marking go through the table helpers shared with the colour
// libraries, with a length check in front where a job gets a new name. A configuration moves
// between a JobTemplateConfig and eleven columns, and the order of ConfigColumns fixes which value
// belongs to which column in both directions. Saving one finds the template by name, then updates
// its row if there is one and inserts one otherwise.
const QString Jobs = QStringLiteral("jobs");
const QString JobTemplates = QStringLiteral("job_templates");

// The value columns of a configuration row, in the order of the mapping.
const QStringList ConfigColumns = {
    QStringLiteral("tintPercOne"),    QStringLiteral("tintPercTwo"),      QStringLiteral("tintPercThree"),
    QStringLiteral("grayBalPercOne"), QStringLiteral("grayBalPercTwo"),   QStringLiteral("grayBalPercThree"),
    QStringLiteral("illumObs"),       QStringLiteral("colorMeasCond"),    QStringLiteral("densMeasCond"),
    QStringLiteral("densStatus"),     QStringLiteral("densWhiteBase")};

// A template has room for three tint and three grey-balance percentages; a
// missing one is stored as 0, which reads back as no entry.
QMap<QString, QVariant> configValues(const Ombrel::JobTemplateConfig& config)
{
    // Positions past the end of the list give 0, so the percentages 25 and 50 are stored as 25,
    // 50, 0. A fourth entry is not stored.
    auto entry = [](const QList<int>& list, int index) { return index < list.size() ? list.at(index) : 0; };
    // Must keep the order and length of ConfigColumns, because the loop below pairs the two lists
    // by index.
    const QVariantList values = {entry(config.TintPercentages(), 0),
                                 entry(config.TintPercentages(), 1),
                                 entry(config.TintPercentages(), 2),
                                 entry(config.GrayBalPercentages(), 0),
                                 entry(config.GrayBalPercentages(), 1),
                                 entry(config.GrayBalPercentages(), 2),
                                 config.IllumObs(),
                                 static_cast<int>(config.ColorMeasCond()),
                                 static_cast<int>(config.DensMeasCond()),
                                 static_cast<int>(config.DensSts()),
                                 static_cast<int>(config.WhiteBase())};
    QMap<QString, QVariant> map;
    for (int i = 0; i < ConfigColumns.size(); ++i)
        map.insert(ConfigColumns.at(i), values.at(i));
    return map;
}

} // namespace

void DataAccessor::GetJobNames(QStringList& names)
{
    names = sortedNames(Jobs);
}

// An overlong name is refused and left as it is, whereas a taken one is replaced in the caller's
// string. The same length limit is passed on to the search for a free name.
bool DataAccessor::addJob(QString& name)
{
    if (refusesOverlongName(name, Ombrel::MaxJobNameLength, "a job"))
        return false;
    ensureOpen();
    checkDuplicates(name, Jobs, Ombrel::MaxJobNameLength);
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("INSERT INTO jobs (name) VALUES(:name)"));
    query.bindValue(QStringLiteral(":name"), name);
    return query.exec();
}

// Only the new name is measured, so a job whose present name is too long can still be renamed to a
// shorter one. A list with fewer than two names skips the check and is turned down by
// renameUniqueName.
bool DataAccessor::renameJob(QList<QString> names)
{
    if (names.size() >= 2 && refusesOverlongName(names.at(1), Ombrel::MaxJobNameLength, "a job rename"))
        return false;
    return renameUniqueName(Jobs, names);
}

bool DataAccessor::deleteJob(const QString& name)
{
    return deleteNamedRows(Jobs, name, "delete_job");
}

void DataAccessor::getJobTemplateItems(QVector<GeneralListItem>& items)
{
    ensureOpen();
    items.clear();
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT name, %1 FROM job_templates ORDER BY name COLLATE NOCASE, name")
                        .arg(SqlTruth::isTrue(QStringLiteral("IsReadOnly")))))
        return;
    while (query.next()) {
        GeneralListItem item;
        item.name = query.value(0).toString();
        item.description = item.name;
        item.type = GeneralListItem::E_JobTemplate;
        item.readOnly = query.value(1).toBool();
        items.append(item);
    }
}

bool DataAccessor::doesJobTemplateExist(const QString& name)
{
    return nameExists(JobTemplates, name);
}

bool DataAccessor::renameJobTemplate(QList<QString> names)
{
    return renameUniqueName(JobTemplates, names);
}

bool DataAccessor::markJobTemplateReadOnly(const QString& name)
{
    return markReadOnly(JobTemplates, name);
}

bool DataAccessor::getJobTemplateReadOnly(const QString& name)
{
    // The connection is open from start-up on.
    return readOnlyFlag(JobTemplates, name);
}

bool DataAccessor::deleteJobLibrary(const QString& name)
{
    return deleteNamedRows(JobTemplates, name, "delete_job_template");
}

// Proposes the wavelength 10 above the largest one among the template's patches: 550 gives 560 and
// 690 gives 700. A largest value of 700, or none, gives 420.
int DataAccessor::findNextSpectralWaveLength(const QString& name)
{
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT max(pt.SpectralWavelength) FROM patch_types pt "
                                 "JOIN job_templates_colors jtc ON pt.color_id = jtc.id "
                                 "JOIN job_templates jt ON jtc.job_id = jt.id WHERE jt.name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    // Taking max() over no rows still yields one row, holding NULL, which toInt turns into 0. A
    // template without wavelengths therefore ends in the same 420 case as a failed query.
    const int largest = query.exec() && query.next() ? query.value(0).toInt() : 0;
    return largest >= 1 && largest <= 690 ? largest + 10 : 420;
}

// The passed configuration is left untouched when the query fails or the template has no row;
// otherwise both percentage lists are replaced.
bool DataAccessor::DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString& name)
{
    ensureOpen();
    QSqlQuery query(_db);
    // The first column gets its prefix from this text and the others from the separator of the
    // join, so value(i) belongs to ConfigColumns.at(i).
    query.prepare(QStringLiteral("SELECT jtc.%1 FROM job_templates_configuration jtc "
                                 "JOIN job_templates jt ON jt.id = jtc.job_template_id WHERE jt.name = :name")
                      .arg(ConfigColumns.join(QStringLiteral(", jtc."))));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec() || !query.next())
        return false;
    config.TintPercentages().clear();
    config.GrayBalPercentages().clear();
    // Columns 0 to 2 hold tints and 3 to 5 grey balances. Zeros are dropped and gaps close up, so
    // a stored 25, 0, 50 comes back as 25, 50.
    for (int i = 0; i < 6; ++i) {
        const int percentage = query.value(i).toInt();
        if (percentage > 0)
            (i < 3 ? config.TintPercentages() : config.GrayBalPercentages()).append(percentage);
    }
    config.SetIllumObs(query.value(6).toString());
    config.SetColorMeasCond(static_cast<Ombrel::EFilter>(query.value(7).toInt()));
    config.SetDensMeasCond(static_cast<Ombrel::EFilter>(query.value(8).toInt()));
    config.SetDensSts(static_cast<Ombrel::EDensitySts>(query.value(9).toInt()));
    config.SetWhiteBase(static_cast<Ombrel::EWhiteBase>(query.value(10).toInt()));
    return true;
}

bool DataAccessor::DidSetJobTemplateConfig(const Ombrel::JobTemplateConfig& config, const QString& name)
{
    ensureOpen();
    QSqlQuery query(_db);
    // The count makes this query yield a row even if nothing matches. The id is then NULL, so it
    // is used only when the count is above 0.
    query.prepare(QStringLiteral("SELECT count(*), jtc.job_template_id FROM job_templates_configuration jtc "
                                 "JOIN job_templates jt ON jt.id = jtc.job_template_id WHERE jt.name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec() || !query.next())
        return false;
    if (query.value(0).toInt() > 0)
        return _DidUpdateJobTemplateConfig(config, query.value(1).toInt());
    query.finish();
    query.prepare(QStringLiteral("SELECT id FROM job_templates WHERE name = :name"));
    query.bindValue(QStringLiteral(":name"), name);
    // Without a template of this name there is no id to attach a configuration to, so nothing is
    // written.
    if (!query.exec() || !query.next())
        return false;
    return _DidAddJobTemplateConfig(config, query.value(0).toInt());
}

bool DataAccessor::_DidUpdateJobTemplateConfig(const Ombrel::JobTemplateConfig& config, int templateId)
{
    ensureOpen();
    QStringList assignments;
    // Both places in the pattern take the column name, as in "tintPercOne = :tintPercOne". The
    // values can then be bound by their map key, and the sorted order of the map does not matter.
    for (const QString& column : ConfigColumns)
        assignments.append(QStringLiteral("%1 = :%1").arg(column));
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("UPDATE job_templates_configuration SET %1 WHERE job_template_id = :job_template_id")
                      .arg(assignments.join(QStringLiteral(", "))));
    const QMap<QString, QVariant> values = configValues(config);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query.bindValue(QLatin1Char(':') + it.key(), it.value());
    query.bindValue(QStringLiteral(":job_template_id"), templateId);
    // An update that matches no row would also count as success; DidSetJobTemplateConfig comes
    // here only after it has counted a row for the template.
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "job template configuration update failed:" << query.lastError().text();
        return false;
    }
    return true;
}

bool DataAccessor::_DidAddJobTemplateConfig(const Ombrel::JobTemplateConfig& config, int templateId)
{
    ensureOpen();
    QMap<QString, QVariant> values = configValues(config);
    values.insert(QStringLiteral("job_template_id"), templateId);
    // A result of 0 from insertIntoTable is taken as failure.
    return insertIntoTable(QStringLiteral("job_templates_configuration"), values) != 0;
}
