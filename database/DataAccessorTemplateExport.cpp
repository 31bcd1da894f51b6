// The job-template transfer file: a stored job template written as the text
// file through which the instrument imports it.
//
// The file is "[Header]", "[JobTemplate]", one "[Ink]" per solid, then one
// "[Patch]" per patch, each followed by its measurement data ("CalStd=",
// "Refl=" lines and "[ColorSpace]" sections) and its template tolerances
// ("[Tolerance]" sections). Key lines are "Key=Value"; reals are written in
// the stream's general format with six significant digits; names are escaped
// to printable ASCII. Rows are written in a fixed order (patches and inks by
// colour id; density and tone rows of the template's density condition first,
// then in the order they were stored), so an export is the same every time.

#include "DataAccessor.h"

#include "ColorSpaceSlots.h"
#include "DataSourceListValues.h"
#include "DatabaseLog.h"
#include "Patch.h"
#include "SqlTruth.h"
#include "TransferFile.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMetaEnum>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <map>

namespace {

// Patch types (patch_types.patchType) and colour types (patch_types.patchColorType).
enum PatchType { Paper = 1, Solid = 2, Tint = 3, Overprint = 4, Graybalance = 5 };
enum ColorType { Spot = 1, Substrate = 4, ProcessCyan = 5, ProcessMagenta = 6, ProcessYellow = 7, ProcessBlack = 8 };

const QString ReflColumns = [] {
    QStringList columns;
    for (int wavelength = 400; wavelength <= 700; wavelength += 10)
        columns << QStringLiteral("r.reflValue%1").arg(wavelength);
    return columns.join(QStringLiteral(", "));
}();

// The statement run with its values bound in order; false (logged) when it fails.
bool run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    query.setForwardOnly(true);
    if (!query.prepare(statement)) {
        qCDebug(lcDatabase).noquote() << "Job template export:" << query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "Job template export:" << query.lastError().text();
        return false;
    }
    return true;
}

// One value: the first column of the first row, invalid when there is none.
QVariant firstValue(const QString& statement, const QVariantList& values)
{
    QSqlQuery query;
    return run(query, statement, values) && query.next() ? query.value(0) : QVariant();
}

bool isDensityStatus(int status)
{
    return status >= 1 && status <= 7;
}

QString densityStatusName(int status)
{
    return Ombrel::DensityStatusName(static_cast<Ombrel::EDensitySts>(status));
}

QString filterName(int condition)
{
    return Ombrel::FilterName(static_cast<Ombrel::EFilter>(condition));
}

// The value with its sign inverted; a zero stays a plain zero.
double negated(double value)
{
    return value == 0.0 ? 0.0 : -value;
}

int toneFormulaIndex(const QString& formula)
{
    if (formula == QLatin1String("YULE-NIELSEN"))
        return 1;
    if (formula == QLatin1String("SCTV"))
        return 2;
    return 0;
}

// The template's configuration (one row; defaults when there is none).
struct Configuration
{
    bool present = false;
    QString illumObs;
    int densStatus = 0;
    int densWhiteBase = 0;
    int colorMeasCond = 0;
    int densMeasCond = 0;
};

// One patch row: a patch with its colour.
struct PatchRow
{
    QString name;
    QString guid;
    int type = 0;
    int colorType = 0;
    QString inks[3];
    int percentage = 0;
    int percentageNominal = 0;
    double targetDotArea = 0.0;
    int colorId = 0;
    int spectralWaveLength = 0;
    bool cloud = false;
};

class TemplateExportWriter
{
public:
    TemplateExportWriter(const QString& name, const QString& nameInFile, QIODevice& device)
        : m_name(name)
        , m_nameInFile(nameInFile.isEmpty() ? name : nameInFile)
        , m_out(&device)
    {
        m_out.setCodec("UTF-8");
    }

    // Writes the file; false when the template has no patches, a patch holds
    // more colour spaces than the instrument's slots, or the device fails.
    bool write()
    {
        readConfiguration();
        const bool readOnly = SqlTruth::of(firstValue(QStringLiteral("SELECT IsReadOnly FROM job_templates WHERE name = ? "
                                                                     "ORDER BY id LIMIT 1"),
                                                      {m_name}));
        const QString escaped = Utilities::wcs2ucn(m_nameInFile);
        m_out << "[Header]\ncomment=" << escaped << "\n\n";
        m_out << "[JobTemplate]\nName=" << escaped << "\nReadonly=" << (readOnly ? 1 : 0)
              << "\nIllumobs=" << m_config.illumObs << "\nDensitystatus=" << densityStatusName(m_config.densStatus)
              << "\nWhitebase=" << Ombrel::WhiteBaseName(static_cast<Ombrel::EWhiteBase>(m_config.densWhiteBase))
              << "\nCOLORMEASCONDITION=" << m_config.colorMeasCond
              << "\nDENSITYMEASCONDITION=" << m_config.densMeasCond << '\n';

        const QString patchJoins = QStringLiteral("FROM patch_types p JOIN job_templates_colors c ON p.color_id = c.id "
                                                  "JOIN job_templates t ON c.job_id = t.id WHERE t.name = ?");
        const int patchCount = firstValue(QStringLiteral("SELECT count(*) ") + patchJoins, {m_name}).toInt();
        if (patchCount == 0)
            return finish(false);
        const int templateType = firstValue(QStringLiteral("SELECT templateType FROM job_templates WHERE name = ? "
                                                           "ORDER BY id LIMIT 1"),
                                            {m_name})
                                     .toInt();
        // A type without a key gives an empty value.
        const char* toolType = QMetaEnum::fromType<DataSourceListValues::ProcessToolTypes>().valueToKey(templateType);
        m_out << "Size=" << patchCount << "\nProcessToolType=" << (toolType ? toolType : "") << '\n';
        writePercentages("Tint=", QStringLiteral("percentage"), patchJoins, Tint);
        writePercentages("GrayBalance=", QStringLiteral("percentageNominal"), patchJoins, Graybalance);
        m_out << "NumInks="
              << firstValue(QStringLiteral("SELECT count(*) ") + patchJoins + QStringLiteral(" AND p.patchType = 2"),
                            {m_name})
                     .toInt()
              << "\n\n";
        writeInks(patchJoins);
        m_m3Trapping = templateType == DataSourceListValues::PSO && hasM3Trapping();
        return finish(writePatches(patchJoins));
    }

    const QString& problem() const { return m_problem; }

private:
    // A statement run for each patch: prepared once in an export, run with
    // the patch's values bound in order; null (logged) when it fails. The
    // query stays valid while other statements run.
    QSqlQuery* runForPatch(const QString& statement, const QVariantList& values)
    {
        auto prepared = m_patchStatements.find(statement);
        if (prepared == m_patchStatements.end()) {
            QSqlQuery query;
            query.setForwardOnly(true);
            if (!query.prepare(statement)) {
                qCDebug(lcDatabase).noquote() << "Job template export:" << query.lastError().text();
                return nullptr;
            }
            prepared = m_patchStatements.emplace(statement, query).first;
        }
        QSqlQuery& query = prepared->second;
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values.at(i));
        if (!query.exec()) {
            qCDebug(lcDatabase).noquote() << "Job template export:" << query.lastError().text();
            return nullptr;
        }
        return &query;
    }

    bool finish(bool result)
    {
        m_out.flush();
        if (m_out.status() != QTextStream::Ok) {
            m_problem = QStringLiteral("the file could not be written");
            return false;
        }
        return result;
    }

    // The density condition of the template, to bind where rows of it come
    // first; null without a configuration.
    QVariant densityCondition() const { return m_config.present ? QVariant(m_config.densMeasCond) : QVariant(); }
    QVariant densityConditionName() const
    {
        return m_config.present ? QVariant(filterName(m_config.densMeasCond)) : QVariant();
    }

    void readConfiguration()
    {
        QSqlQuery query;
        if (run(query,
                QStringLiteral("SELECT cfg.illumObs, cfg.densStatus, cfg.densWhiteBase, cfg.colorMeasCond, "
                               "cfg.densMeasCond FROM job_templates_configuration cfg JOIN job_templates t "
                               "ON cfg.job_template_id = t.id WHERE t.name = ? ORDER BY t.id, cfg.rowid LIMIT 1"),
                {m_name})
            && query.next()) {
            m_config.present = true;
            m_config.illumObs = query.value(0).toString();
            m_config.densStatus = query.value(1).toInt();
            m_config.densWhiteBase = query.value(2).toInt();
            m_config.colorMeasCond = query.value(3).toInt();
            m_config.densMeasCond = query.value(4).toInt();
        }
    }

    // "Tint=" or "GrayBalance=" with the distinct percentages in order of
    // their first patch, at least three (padded with 0), each followed by a blank.
    void writePercentages(const char* key, const QString& column, const QString& patchJoins, int patchType)
    {
        QSqlQuery query;
        if (!run(query,
                 QStringLiteral("SELECT p.%1 ").arg(column) + patchJoins
                     + QStringLiteral(" AND p.patchType = ? GROUP BY p.%1 ORDER BY min(c.id)").arg(column),
                 {m_name, patchType}))
            return;
        QList<int> values;
        while (query.next())
            values << query.value(0).toInt();
        if (values.isEmpty())
            return;
        while (values.size() < 3)
            values << 0;
        m_out << key;
        for (const int value : values)
            m_out << value << ' ';
        m_out << '\n';
    }

    // One "[Ink]" per solid; a spot colour's response is the wavelength of its
    // density row (that of the template's density condition, else the first
    // stored), or its patch's spectral wavelength.
    void writeInks(const QString& patchJoins)
    {
        QSqlQuery query;
        if (!run(query,
                 QStringLiteral("SELECT c.name, c.guid, p.patchColorType, p.SpectralWavelength, "
                                "(SELECT d.singleWaveLength FROM job_templates_density d WHERE d.color_id = p.color_id "
                                "ORDER BY d.filter = ? DESC, d.rowid LIMIT 1) ")
                     + patchJoins + QStringLiteral(" AND p.patchType = 2 ORDER BY c.id, p.id"),
                 {densityCondition(), m_name}))
            return;
        while (query.next()) {
            m_out << "[Ink]\nInkName=" << Utilities::wcs2ucn(query.value(0).toString())
                  << "\nInkGuid=" << query.value(1).toString() << '\n';
            const int singleWaveLength = query.value(4).toInt();
            switch (query.value(2).toInt()) {
            case Spot:
                m_out << "ColorResponse=" << (singleWaveLength > 0 ? singleWaveLength : query.value(3).toInt())
                      << "\n\n";
                break;
            case ProcessCyan: m_out << "ColorResponse=C\n\n"; break;
            case ProcessMagenta: m_out << "ColorResponse=M\n\n"; break;
            case ProcessYellow: m_out << "ColorResponse=Y\n\n"; break;
            case ProcessBlack: m_out << "ColorResponse=K\n\n"; break;
            default: break;
            }
        }
    }

    // A PSO template measures trapping under M3 when one of its colours has
    // spectral or L*a*b* data for both M0 and M3.
    bool hasM3Trapping()
    {
        QSqlQuery query;
        if (!run(query,
                 QStringLiteral("SELECT c.m0type, c.m3type FROM job_templates t JOIN job_templates_colors c "
                                "ON t.id = c.job_id WHERE t.name = ?"),
                 {m_name}))
            return false;
        const QStringList kinds{QStringLiteral("SPECTRAL"), QStringLiteral("LAB")};
        while (query.next()) {
            if (kinds.contains(query.value(0).toString()) && kinds.contains(query.value(1).toString()))
                return true;
        }
        return false;
    }

    bool writePatches(const QString& patchJoins)
    {
        QSqlQuery query;
        if (!run(query,
                 QStringLiteral("SELECT c.name, c.guid, p.patchType, p.patchColorType, p.inkOne, p.inkTwo, p.inkThree, "
                                "p.percentage, p.percentageNominal, p.targetDotArea, p.color_id, "
                                "p.SpectralWavelength, c.IsKolvane ")
                     + patchJoins + QStringLiteral(" ORDER BY c.id, p.id"),
                 {m_name}))
            return true;
        while (query.next()) {
            PatchRow row;
            row.name = query.value(0).toString();
            row.guid = query.value(1).toString();
            row.type = query.value(2).toInt();
            row.colorType = query.value(3).toInt();
            for (int i = 0; i < 3; ++i)
                row.inks[i] = Utilities::wcs2ucn(query.value(4 + i).toString());
            row.percentage = query.value(7).toInt();
            row.percentageNominal = query.value(8).toInt();
            row.targetDotArea = query.value(9).toDouble();
            row.colorId = query.value(10).toInt();
            row.spectralWaveLength = query.value(11).toInt();
            row.cloud = SqlTruth::of(query.value(12));
            writePatchKeys(row);
            if (row.type >= Paper && row.type <= Graybalance) {
                m_colorSpaces = 0;
                writeMeasurements(row);
                writeTolerances(row);
                if (m_colorSpaces > ColorSpaceSlotCount) {
                    m_problem = QStringLiteral("the patch %1 holds %2 colour spaces; the instrument takes %3")
                                    .arg(row.name)
                                    .arg(m_colorSpaces)
                                    .arg(ColorSpaceSlotCount);
                    return false;
                }
            }
        }
        return true;
    }

    void writePatchKeys(const PatchRow& row)
    {
        m_out << "\n[Patch]\nName=" << Utilities::wcs2ucn(row.name) << "\nGuid=" << row.guid << '\n';
        if (row.cloud)
            m_out << "FILETYPE=VIRENTA\n";
        m_out << "PatchType=" << Ombrel::PatchTypeName(static_cast<Ombrel::Patch::EPatchType>(row.type))
              << "\nWhiteBase=" << Ombrel::WhiteBaseName(static_cast<Ombrel::EWhiteBase>(m_config.densWhiteBase))
              << '\n';
        if (row.type == Tint)
            m_out << "TintPercent=" << row.percentage << '\n';
        if (row.type == Graybalance)
            m_out << "BalancePercent=" << row.percentageNominal << '\n';
        if (row.type >= Solid && row.type <= Graybalance && !row.inks[0].isEmpty())
            m_out << "InkOne=" << row.inks[0] << '\n';
        if (row.type == Overprint || row.type == Graybalance) {
            if (!row.inks[1].isEmpty())
                m_out << "InkTwo=" << row.inks[1] << '\n';
            if (!row.inks[2].isEmpty())
                m_out << "InkThree=" << row.inks[2] << '\n';
        }
    }

    void colorSpace(const char* type)
    {
        ++m_colorSpaces;
        m_out << "\n[ColorSpace]\nType=" << type << '\n';
    }

    // The calibration standard stands once before the first section that
    // needs it (solids and paper: before every spectrum instead).
    void calibrationStandard(const QVariant& standard)
    {
        if (!m_calStdPending)
            return;
        m_out << "CalStd=" << standard.toString() << '\n';
        m_calStdPending = false;
    }

    // A measurement table joined to its colour specification of this template.
    QString measurementFrom(const QString& table, const QString& alias) const
    {
        return QStringLiteral(" FROM %1 %2 JOIN job_templates_colorspecification s ON %2.color_spec_id = s.id "
                              "JOIN job_templates t ON t.id = s.parent_id WHERE %2.color_id = ? AND t.name = ? ")
            .arg(table, alias);
    }

    void writeMeasurements(const PatchRow& row)
    {
        m_calStdPending = true;
        if (QSqlQuery* found = runForPatch(QStringLiteral("SELECT r.FilterCategory, s.calibrationStandard, ") + ReflColumns
                                               + measurementFrom(QStringLiteral("job_templates_reflectances"),
                                                                 QStringLiteral("r"))
                                               + QStringLiteral("ORDER BY r.rowid"),
                                           {row.colorId, m_name})) {
            QSqlQuery& query = *found;
            while (query.next()) {
                if (row.type == Paper || row.type == Solid) {
                    m_out << "CalStd=" << query.value(1).toString() << '\n';
                    m_calStdPending = false;
                }
                m_out << "Refl=" << query.value(0).toString() << ' ';
                for (int i = 0; i < 31; ++i)
                    m_out << query.value(2 + i).toDouble() * 100.0 << ' ';
                m_out << '\n';
            }
        }
        writeColorimetric(row, QStringLiteral("job_templates_lab"), QStringLiteral("aValue, l.bValue"), "Lab");
        writeColorimetric(row, QStringLiteral("job_templates_lch"), QStringLiteral("cValue, l.hValue"), "LCH");
        writeDensity(row);
        if (row.type == Tint)
            writeToneValues(row);
        if (row.type == Overprint) {
            colorSpace("TRAPPING");
            m_out << "IllumFilter=" << (m_m3Trapping ? QStringLiteral("M3") : filterName(m_config.densMeasCond))
                  << '\n';
            if (isDensityStatus(m_config.densStatus))
                m_out << "DensityStatus=" << densityStatusName(m_config.densStatus) << '\n';
            m_out << "Data=" << row.targetDotArea << " 0.00 0.00 \n";
        }
    }

    void writeColorimetric(const PatchRow& row, const QString& table, const QString& values, const char* type)
    {
        QSqlQuery* found =
            runForPatch(QStringLiteral("SELECT l.FilterCategory, s.illum, s.observer, s.calibrationStandard, l.lValue, l.")
                            + values + measurementFrom(table, QStringLiteral("l")) + QStringLiteral("ORDER BY l.id"),
                        {row.colorId, m_name});
        if (!found)
            return;
        QSqlQuery& query = *found;
        while (query.next()) {
            calibrationStandard(query.value(3));
            colorSpace(type);
            m_out << "IllumFilter=" << query.value(0).toString() << "\nIllumObs=" << query.value(1).toString() << '/'
                  << query.value(2).toString() << "\nData=" << query.value(4).toDouble() << ' '
                  << query.value(5).toDouble() << ' ' << query.value(6).toDouble() << '\n';
        }
    }

    void writeDensity(const PatchRow& row)
    {
        QSqlQuery* found = runForPatch(QStringLiteral("SELECT densityValue, status FROM job_templates_density "
                                                      "WHERE color_id = ? ORDER BY filter = ? DESC, rowid LIMIT 1"),
                                       {row.colorId, densityCondition()});
        if (!found || !found->next())
            return;
        const QSqlQuery& query = *found;
        const double value = query.value(0).toDouble();
        const int slot = row.colorType - ProcessCyan;
        if (row.colorType != Spot && (slot < 0 || slot > 3))
            return;
        colorSpace("Density");
        m_out << "IllumFilter=" << filterName(m_config.densMeasCond) << "\nData=";
        if (row.colorType == Spot) {
            m_out << value << ' ' << row.spectralWaveLength << " 0 0\nDensityStatus=Spectral\n";
            return;
        }
        for (int i = 0; i < 4; ++i) {
            if (i > 0)
                m_out << ' ';
            if (i == slot)
                m_out << value;
            else
                m_out << 0;
        }
        m_out << "\nDensityStatus=" << densityStatusName(query.value(1).toInt()) << '\n';
    }

    // Tone values above 0; the tone-value increases too when the last tone
    // value read is 0 or there is none.
    void writeToneValues(const PatchRow& row)
    {
        const QString order = QStringLiteral("ORDER BY v.FilterCategory = ? DESC, v.rowid");
        bool increases = true;
        if (QSqlQuery* query =
                runForPatch(QStringLiteral("SELECT v.FilterCategory, v.densityStatus, v.toneValue, v.toneFormula, "
                                           "s.illum, s.observer, s.calibrationStandard")
                                + measurementFrom(QStringLiteral("job_templates_tonevalues"), QStringLiteral("v"))
                                + order,
                            {row.colorId, m_name, densityConditionName()})) {
            while (query->next()) {
                const double value = query->value(2).toDouble();
                increases = value == 0.0;
                if (value > 0.0)
                    writeTone(*query, "TV");
            }
        }
        if (!increases)
            return;
        if (QSqlQuery* query =
                runForPatch(QStringLiteral("SELECT v.FilterCategory, v.densityStatus, v.toneValueIncrease, "
                                           "v.toneFormula, s.illum, s.observer, s.calibrationStandard")
                                + measurementFrom(QStringLiteral("job_templates_tonevalueincreases"),
                                                  QStringLiteral("v"))
                                + order,
                            {row.colorId, m_name, densityConditionName()})) {
            while (query->next())
                writeTone(*query, "TVI");
        }
    }

    void writeTone(const QSqlQuery& query, const char* type)
    {
        calibrationStandard(query.value(6));
        colorSpace(type);
        m_out << "IllumFilter=" << query.value(0).toString() << "\nIllumObs=" << query.value(4).toString() << '/'
              << query.value(5).toString() << '\n';
        const int status = query.value(1).toInt();
        if (isDensityStatus(status))
            m_out << "DensityStatus=" << densityStatusName(status) << '\n';
        m_out << "Data=" << query.value(2).toDouble() << ' ' << double(toneFormulaIndex(query.value(3).toString()))
              << " 0.00 \n";
    }

    void writeTolerances(const PatchRow& row)
    {
        QSqlQuery* found =
            runForPatch(QStringLiteral("SELECT ToleranceType, IllumObs, value1, value2, value3, value4 "
                                       "FROM job_templates_tolerances WHERE %1 AND ToleranceColorType = ? "
                                       "AND color_id = ? ORDER BY rowid")
                            .arg(SqlTruth::isTrue(QStringLiteral("TemplateTolerance"))),
                        {Ombrel::ColorTypeName(static_cast<Ombrel::EColorType>(row.colorType)), row.colorId});
        if (!found)
            return;
        QSqlQuery& query = *found;
        while (query.next()) {
            const QString type = query.value(0).toString();
            const double v[4] = {query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble(),
                                 query.value(5).toDouble()};
            const bool ownType = (row.type >= Paper && row.type <= Tint && type == QLatin1String("dLAB"))
                || (row.type == Tint
                    && (type == QLatin1String("dTV") || type == QLatin1String("dTVI") || type == QLatin1String("Spread")));
            if (ownType) {
                toleranceHead(type, m_config.densMeasCond, query.value(1));
                writePatchTypeTolerance(row, type, v);
            } else if (type == QLatin1String("dLAB") || type == QLatin1String("dTV") || type == QLatin1String("dTVI")
                       || type == QLatin1String("SPREAD")) {
                continue;
            } else if (type == QLatin1String("dDensity")) {
                toleranceHead(type, m_config.densMeasCond, query.value(1));
                writeDensityTolerance(row, v);
            } else {
                static const QStringList densityTypes{QStringLiteral("Spread"), QStringLiteral("dTV"),
                                                      QStringLiteral("dTVI"), QStringLiteral("dDensity"),
                                                      QStringLiteral("dTrapping")};
                toleranceHead(type, densityTypes.contains(type) ? m_config.densMeasCond : m_config.colorMeasCond,
                              query.value(1));
                writeGeneralTolerance(type, v);
            }
        }
    }

    void toleranceHead(const QString& type, int condition, const QVariant& illumObs)
    {
        m_out << "\n[Tolerance]\nType=" << type << "\nIllumFilter=" << filterName(condition)
              << "\nIllumObs=" << illumObs.toString() << '\n';
    }

    void limits(const char* key, const double* v, int count, bool negate)
    {
        m_out << key;
        for (int i = 0; i < count; ++i)
            m_out << (i > 0 ? " " : "") << (negate ? negated(v[i]) : v[i]);
        m_out << '\n';
    }

    void writePatchTypeTolerance(const PatchRow& row, const QString& type, const double* v)
    {
        if (row.colorType == Spot)
            m_out << "DensityStatus=Spectral\n";
        else if (row.colorType != Substrate)
            m_out << "DensityStatus=" << densityStatusName(m_config.densStatus) << '\n';
        limits("High=", v, 3, false);
        if (type != QLatin1String("Spread"))
            limits("Low=", v, 3, true);
    }

    void writeGeneralTolerance(const QString& type, const double* v)
    {
        if (type == QLatin1String("dE00") || type == QLatin1String("dE94")) {
            limits("High=", v, 1, false);
            limits("Low=", v, 1, true);
            limits("COEF=", v + 1, 3, false);
        } else if (type == QLatin1String("dEcmc")) {
            limits("High=", v, 1, false);
            limits("Low=", v, 1, true);
            m_out << "COEF=" << v[1] << ' ' << v[2] << " 0\n";
        } else {
            limits("High=", v, 3, false);
            limits("Low=", v, 3, true);
        }
    }

    void writeDensityTolerance(const PatchRow& row, const double* v)
    {
        const double value = v[0];
        switch (row.colorType) {
        case Spot:
            m_out << "Coef=" << row.spectralWaveLength << " 0 0 0 0\nHigh=" << value << " 0 0 0\nLow="
                  << negated(value) << " 0 0 0\nDensityStatus=Spectral\n";
            return;
        case Substrate:
            limits("High=", v, 4, false);
            limits("Low=", v, 4, true);
            break;
        case ProcessCyan:
        case ProcessMagenta:
        case ProcessYellow:
        case ProcessBlack: {
            const int slot = row.colorType - ProcessCyan;
            double high[4] = {0, 0, 0, 0};
            high[slot] = value;
            limits("High=", high, 4, false);
            limits("Low=", high, 4, true);
            break;
        }
        default:
            return;
        }
        m_out << "DensityStatus=" << densityStatusName(m_config.densStatus) << '\n';
    }

    QString m_name;
    QString m_nameInFile;
    QTextStream m_out;
    Configuration m_config;
    bool m_m3Trapping = false;
    bool m_calStdPending = false;
    int m_colorSpaces = 0;
    QString m_problem;
    std::map<QString, QSqlQuery> m_patchStatements;
};

} // namespace

bool DataAccessor::writeJobTemplateExport(const QString& name, QIODevice& device, QString* problem,
                                          const QString& nameInFile)
{
    TemplateExportWriter writer(name, nameInFile, device);
    const bool written = writer.write();
    if (problem)
        *problem = writer.problem();
    return written;
}

bool DataAccessor::writeJobTemplateExport(QString& name)
{
    const Operation operation("a job-template export");
    if (operation.refused())
        return false;
    ensureOpen();
    emit setProgressDialogLabelText(tr("Preparing Library ..."));
    emit progressReset();
    QCoreApplication::processEvents();
    return writeJobTemplateTransferFile(name, QLatin1String(TransferFile::TemplateTransferName), name);
}

bool DataAccessor::writeJobTemplateTransferFile(const QString& name, const QString& fileName,
                                                const QString& nameInFile)
{
    ensureOpen();
    QFile file;
    QString error;
    if (!TransferFile::create(file, fileName, &error)) {
        qCDebug(lcDatabase).noquote() << "Job Template Export File Open Error:" << error;
        return false;
    }
    QString problem;
    bool written = writeJobTemplateExport(name, file, &problem, nameInFile);
    if (written && (!file.flush() || file.error() != QFileDevice::NoError)) {
        problem = file.errorString();
        written = false;
    }
    file.close();
    if (written && file.error() != QFileDevice::NoError) {
        problem = file.errorString();
        written = false;
    }
    if (!written) {
        // A partial file is never handed to the instrument.
        if (!problem.isEmpty())
            qCWarning(lcDatabase).noquote() << "The job template" << name << "was not exported:" << problem;
        file.remove();
    }
    return written;
}
