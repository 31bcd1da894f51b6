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
#include "SqlReadSnapshot.h"
#include "SqlStatementCache.h"
#include "SqlTruth.h"
#include "SqliteStatement.h"
#include "TransferFile.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QMetaEnum>
#include <QTextStream>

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

// The patches of the template named by the bound value, with their colours.
const QString PatchJoins = QStringLiteral("FROM patch_types p JOIN job_templates_colors c ON p.color_id = c.id "
                                          "JOIN job_templates t ON c.job_id = t.id WHERE t.name = ?");

// A measurement table joined to its colour specification of the template:
// the colour and the template name are bound in that order.
QString measurementFrom(const QString& table, const QString& alias)
{
    return QStringLiteral(" FROM %1 %2 JOIN job_templates_colorspecification s ON %2.color_spec_id = s.id "
                          "JOIN job_templates t ON t.id = s.parent_id WHERE %2.color_id = ? AND t.name = ? ")
        .arg(table, alias);
}

// The rowid of the first density row of a colour in storage order, rows of
// the given density condition first, then rows with a condition (none of
// them first without a condition given): the row that
// "ORDER BY filter = <condition> DESC, rowid LIMIT 1" gives, found through
// the colour's index without a sort. `color` and `condition` are
// expressions: a column or a numbered parameter.
QString firstDensityRowid(const QString& color, const QString& condition)
{
    return QStringLiteral("COALESCE((SELECT rowid FROM job_templates_density WHERE color_id = %1 AND filter = %2 "
                          "ORDER BY rowid LIMIT 1), (SELECT rowid FROM job_templates_density WHERE color_id = %1 "
                          "AND filter IS NOT NULL AND %2 IS NOT NULL ORDER BY rowid LIMIT 1), "
                          "(SELECT rowid FROM job_templates_density WHERE color_id = %1 ORDER BY rowid LIMIT 1))")
        .arg(color, condition);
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
    TemplateExportWriter(const QString& name, const QString& nameInFile, QIODevice& device,
                         SqlStatementCache& statements)
        : m_statements(statements)
        , m_name(name)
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
        bool readOnly = false;
        static const QString readOnlyStatement =
            QStringLiteral("SELECT IsReadOnly FROM job_templates WHERE name = ? ORDER BY id LIMIT 1");
        if (SqlStatementCache::Run query = run(readOnlyStatement, {m_name}))
            readOnly = query->next() && query->boolValue(0);
        const QString escaped = Utilities::wcs2ucn(m_nameInFile);
        m_out << "[Header]\ncomment=" << escaped << "\n\n";
        m_out << "[JobTemplate]\nName=" << escaped << "\nReadonly=" << (readOnly ? 1 : 0)
              << "\nIllumobs=" << m_config.illumObs << "\nDensitystatus=" << densityStatusName(m_config.densStatus)
              << "\nWhitebase=" << Ombrel::WhiteBaseName(static_cast<Ombrel::EWhiteBase>(m_config.densWhiteBase))
              << "\nCOLORMEASCONDITION=" << m_config.colorMeasCond
              << "\nDENSITYMEASCONDITION=" << m_config.densMeasCond << '\n';

        static const QString patchCountStatement = QStringLiteral("SELECT count(*) ") + PatchJoins;
        const int patchCount = firstNumber(patchCountStatement, {m_name});
        if (patchCount == 0)
            return finish(false);
        static const QString templateTypeStatement =
            QStringLiteral("SELECT templateType FROM job_templates WHERE name = ? ORDER BY id LIMIT 1");
        const int templateType = firstNumber(templateTypeStatement, {m_name});
        // A type without a key gives an empty value.
        const char* toolType = QMetaEnum::fromType<DataSourceListValues::ProcessToolTypes>().valueToKey(templateType);
        m_out << "Size=" << patchCount << "\nProcessToolType=" << (toolType ? toolType : "") << '\n';
        static const QString tintStatement = percentagesStatement(QStringLiteral("percentage"));
        static const QString grayBalanceStatement = percentagesStatement(QStringLiteral("percentageNominal"));
        writePercentages("Tint=", tintStatement, Tint);
        writePercentages("GrayBalance=", grayBalanceStatement, Graybalance);
        static const QString inkCountStatement =
            QStringLiteral("SELECT count(*) ") + PatchJoins + QStringLiteral(" AND p.patchType = 2");
        m_out << "NumInks=" << firstNumber(inkCountStatement, {m_name}) << "\n\n";
        writeInks();
        m_m3Trapping = templateType == DataSourceListValues::PSO && hasM3Trapping();
        return finish(writePatches());
    }

    const QString& problem() const { return m_problem; }

private:
    // The statement with its values bound in order (a statement that does
    // not prepare or run is logged by it).
    SqlStatementCache::Run run(const QString& statement, std::initializer_list<QVariant> values)
    {
        return m_statements.run(statement, values);
    }

    // The first column of the first row as a number; 0 when there is none.
    int firstNumber(const QString& statement, std::initializer_list<QVariant> values)
    {
        SqlStatementCache::Run query = run(statement, values);
        return query && query->next() ? query->intValue(0) : 0;
    }

    // A column as text the way a stored value reads as a string: a real in
    // the shortest form that reads back the same, an integer in digits, a
    // NULL empty.
    static QString text(const SqliteStatement& query, int column)
    {
        if (query.isReal(column))
            return QString::number(query.doubleValue(column), 'g', QLocale::FloatingPointShortest);
        return query.textValue(column);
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
        static const QString statement =
            QStringLiteral("SELECT cfg.illumObs, cfg.densStatus, cfg.densWhiteBase, cfg.colorMeasCond, "
                           "cfg.densMeasCond FROM job_templates_configuration cfg JOIN job_templates t "
                           "ON cfg.job_template_id = t.id WHERE t.name = ? ORDER BY t.id, cfg.rowid LIMIT 1");
        SqlStatementCache::Run query = run(statement, {m_name});
        if (query && query->next()) {
            m_config.present = true;
            m_config.illumObs = text(query.statement(), 0);
            m_config.densStatus = query->intValue(1);
            m_config.densWhiteBase = query->intValue(2);
            m_config.colorMeasCond = query->intValue(3);
            m_config.densMeasCond = query->intValue(4);
        }
    }

    // The distinct values of a percentage column of the patches of one type,
    // in order of their first patch.
    static QString percentagesStatement(const QString& column)
    {
        return QStringLiteral("SELECT p.%1 ").arg(column) + PatchJoins
            + QStringLiteral(" AND p.patchType = ? GROUP BY p.%1 ORDER BY min(c.id)").arg(column);
    }

    // "Tint=" or "GrayBalance=" with the distinct percentages in order of
    // their first patch, at least three (padded with 0), each followed by a blank.
    void writePercentages(const char* key, const QString& statement, int patchType)
    {
        SqlStatementCache::Run query = run(statement, {m_name, patchType});
        if (!query)
            return;
        QList<int> values;
        while (query->next())
            values << query->intValue(0);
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
    void writeInks()
    {
        static const QString statement =
            QStringLiteral("SELECT c.name, c.guid, p.patchColorType, p.SpectralWavelength, "
                           "(SELECT d.singleWaveLength FROM job_templates_density d WHERE d.rowid = %1) ")
                .arg(firstDensityRowid(QStringLiteral("p.color_id"), QStringLiteral("?1")))
            + PatchJoins + QStringLiteral(" AND p.patchType = 2 ORDER BY c.id, p.id");
        SqlStatementCache::Run query = run(statement, {densityCondition(), m_name});
        if (!query)
            return;
        while (query->next()) {
            m_out << "[Ink]\nInkName=" << Utilities::wcs2ucn(text(query.statement(), 0))
                  << "\nInkGuid=" << text(query.statement(), 1) << '\n';
            const int singleWaveLength = query->intValue(4);
            switch (query->intValue(2)) {
            case Spot:
                m_out << "ColorResponse=" << (singleWaveLength > 0 ? singleWaveLength : query->intValue(3))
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
        static const QString statement = QStringLiteral(
            "SELECT c.m0type, c.m3type FROM job_templates t JOIN job_templates_colors c ON t.id = c.job_id WHERE t.name = ?");
        SqlStatementCache::Run query = run(statement, {m_name});
        if (!query)
            return false;
        const QStringList kinds{QStringLiteral("SPECTRAL"), QStringLiteral("LAB")};
        while (query->next()) {
            if (kinds.contains(text(query.statement(), 0)) && kinds.contains(text(query.statement(), 1)))
                return true;
        }
        return false;
    }

    bool writePatches()
    {
        static const QString statement =
            QStringLiteral("SELECT c.name, c.guid, p.patchType, p.patchColorType, p.inkOne, p.inkTwo, p.inkThree, "
                           "p.percentage, p.percentageNominal, p.targetDotArea, p.color_id, "
                           "p.SpectralWavelength, c.IsKolvane ")
            + PatchJoins + QStringLiteral(" ORDER BY c.id, p.id");
        SqlStatementCache::Run query = run(statement, {m_name});
        if (!query)
            return true;
        while (query->next()) {
            PatchRow row;
            row.name = text(query.statement(), 0);
            row.guid = text(query.statement(), 1);
            row.type = query->intValue(2);
            row.colorType = query->intValue(3);
            for (int i = 0; i < 3; ++i)
                row.inks[i] = Utilities::wcs2ucn(text(query.statement(), 4 + i));
            row.percentage = query->intValue(7);
            row.percentageNominal = query->intValue(8);
            row.targetDotArea = query->doubleValue(9);
            row.colorId = query->intValue(10);
            row.spectralWaveLength = query->intValue(11);
            row.cloud = query->boolValue(12);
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
    void calibrationStandard(const QString& standard)
    {
        if (!m_calStdPending)
            return;
        m_out << "CalStd=" << standard << '\n';
        m_calStdPending = false;
    }

    void writeMeasurements(const PatchRow& row)
    {
        m_calStdPending = true;
        static const QString reflectances =
            QStringLiteral("SELECT r.FilterCategory, s.calibrationStandard, ") + ReflColumns
            + measurementFrom(QStringLiteral("job_templates_reflectances"), QStringLiteral("r"))
            + QStringLiteral("ORDER BY r.rowid");
        if (SqlStatementCache::Run found = run(reflectances, {row.colorId, m_name})) {
            SqliteStatement& query = found.statement();
            while (query.next()) {
                if (row.type == Paper || row.type == Solid) {
                    m_out << "CalStd=" << text(query, 1) << '\n';
                    m_calStdPending = false;
                }
                m_out << "Refl=" << text(query, 0) << ' ';
                for (int i = 0; i < 31; ++i)
                    m_out << query.doubleValue(2 + i) * 100.0 << ' ';
                m_out << '\n';
            }
        }
        static const QString lab =
            colorimetricStatement(QStringLiteral("job_templates_lab"), QStringLiteral("aValue, l.bValue"));
        static const QString lch =
            colorimetricStatement(QStringLiteral("job_templates_lch"), QStringLiteral("cValue, l.hValue"));
        writeColorimetric(row, lab, "Lab");
        writeColorimetric(row, lch, "LCH");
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

    // The rows of a colorimetric table (L*a*b* or L*C*h) of a colour, with the
    // names of its two value columns after the lightness.
    static QString colorimetricStatement(const QString& table, const QString& values)
    {
        return QStringLiteral("SELECT l.FilterCategory, s.illum, s.observer, s.calibrationStandard, l.lValue, l.")
            + values + measurementFrom(table, QStringLiteral("l")) + QStringLiteral("ORDER BY l.id");
    }

    void writeColorimetric(const PatchRow& row, const QString& statement, const char* type)
    {
        SqlStatementCache::Run found = run(statement, {row.colorId, m_name});
        if (!found)
            return;
        SqliteStatement& query = found.statement();
        while (query.next()) {
            calibrationStandard(text(query, 3));
            colorSpace(type);
            m_out << "IllumFilter=" << text(query, 0) << "\nIllumObs=" << text(query, 1) << '/'
                  << text(query, 2) << "\nData=" << query.doubleValue(4) << ' '
                  << query.doubleValue(5) << ' ' << query.doubleValue(6) << '\n';
        }
    }

    void writeDensity(const PatchRow& row)
    {
        static const QString statement =
            QStringLiteral("SELECT densityValue, status FROM job_templates_density WHERE rowid = ")
            + firstDensityRowid(QStringLiteral("?1"), QStringLiteral("?2"));
        SqlStatementCache::Run found = run(statement, {row.colorId, densityCondition()});
        if (!found || !found->next())
            return;
        const SqliteStatement& query = found.statement();
        const double value = query.doubleValue(0);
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
        m_out << "\nDensityStatus=" << densityStatusName(query.intValue(1)) << '\n';
    }

    // Tone values above 0; the tone-value increases too when the last tone
    // value read is 0 or there is none.
    void writeToneValues(const PatchRow& row)
    {
        static const QString toneValues =
            toneStatement(QStringLiteral("toneValue"), QStringLiteral("job_templates_tonevalues"));
        static const QString toneValueIncreases =
            toneStatement(QStringLiteral("toneValueIncrease"), QStringLiteral("job_templates_tonevalueincreases"));
        bool increases = true;
        if (SqlStatementCache::Run query = run(toneValues, {row.colorId, m_name, densityConditionName()})) {
            while (query->next()) {
                const double value = query->doubleValue(2);
                increases = value == 0.0;
                if (value > 0.0)
                    writeTone(query.statement(), "TV");
            }
        }
        if (!increases)
            return;
        if (SqlStatementCache::Run query = run(toneValueIncreases, {row.colorId, m_name, densityConditionName()})) {
            while (query->next())
                writeTone(query.statement(), "TVI");
        }
    }

    // The rows of a tone table of a colour, those of the density condition
    // first; `value` is the table's value column.
    static QString toneStatement(const QString& value, const QString& table)
    {
        return QStringLiteral("SELECT v.FilterCategory, v.densityStatus, v.%1, v.toneFormula, s.illum, s.observer, "
                              "s.calibrationStandard")
                   .arg(value)
            + measurementFrom(table, QStringLiteral("v")) + QStringLiteral("ORDER BY v.FilterCategory = ? DESC, v.rowid");
    }

    void writeTone(const SqliteStatement& query, const char* type)
    {
        calibrationStandard(text(query, 6));
        colorSpace(type);
        m_out << "IllumFilter=" << text(query, 0) << "\nIllumObs=" << text(query, 4) << '/'
              << text(query, 5) << '\n';
        const int status = query.intValue(1);
        if (isDensityStatus(status))
            m_out << "DensityStatus=" << densityStatusName(status) << '\n';
        m_out << "Data=" << query.doubleValue(2) << ' ' << double(toneFormulaIndex(text(query, 3)))
              << " 0.00 \n";
    }

    void writeTolerances(const PatchRow& row)
    {
        static const QString statement =
            QStringLiteral("SELECT ToleranceType, IllumObs, value1, value2, value3, value4 "
                           "FROM job_templates_tolerances WHERE %1 AND ToleranceColorType = ? "
                           "AND color_id = ? ORDER BY rowid")
                .arg(SqlTruth::isTrue(QStringLiteral("TemplateTolerance")));
        SqlStatementCache::Run found =
            run(statement, {Ombrel::ColorTypeName(static_cast<Ombrel::EColorType>(row.colorType)), row.colorId});
        if (!found)
            return;
        SqliteStatement& query = found.statement();
        while (query.next()) {
            const QString type = text(query, 0);
            const double v[4] = {query.doubleValue(2), query.doubleValue(3), query.doubleValue(4),
                                 query.doubleValue(5)};
            const bool ownType = (row.type >= Paper && row.type <= Tint && type == QLatin1String("dLAB"))
                || (row.type == Tint
                    && (type == QLatin1String("dTV") || type == QLatin1String("dTVI") || type == QLatin1String("Spread")));
            if (ownType) {
                toleranceHead(type, m_config.densMeasCond, text(query, 1));
                writePatchTypeTolerance(row, type, v);
            } else if (type == QLatin1String("dLAB") || type == QLatin1String("dTV") || type == QLatin1String("dTVI")
                       || type == QLatin1String("SPREAD")) {
                continue;
            } else if (type == QLatin1String("dDensity")) {
                toleranceHead(type, m_config.densMeasCond, text(query, 1));
                writeDensityTolerance(row, v);
            } else {
                static const QStringList densityTypes{QStringLiteral("Spread"), QStringLiteral("dTV"),
                                                      QStringLiteral("dTVI"), QStringLiteral("dDensity"),
                                                      QStringLiteral("dTrapping")};
                toleranceHead(type, densityTypes.contains(type) ? m_config.densMeasCond : m_config.colorMeasCond,
                              text(query, 1));
                writeGeneralTolerance(type, v);
            }
        }
    }

    void toleranceHead(const QString& type, int condition, const QString& illumObs)
    {
        m_out << "\n[Tolerance]\nType=" << type << "\nIllumFilter=" << filterName(condition)
              << "\nIllumObs=" << illumObs << '\n';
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

    SqlStatementCache& m_statements;
    QString m_name;
    QString m_nameInFile;
    QTextStream m_out;
    Configuration m_config;
    bool m_m3Trapping = false;
    bool m_calStdPending = false;
    int m_colorSpaces = 0;
    QString m_problem;
};

} // namespace

bool DataAccessor::writeJobTemplateExport(const QString& name, QIODevice& device, QString* problem,
                                          const QString& nameInFile)
{
    // Every statement of the export reads one state of the file, locked once.
    const SqlReadSnapshot snapshot(_db);
    TemplateExportWriter writer(name, nameInFile, device, _statements);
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
