/*
 * Fills a colour library from the database in two stages: the first reads the library row and its
 * specifications, creates the colours and runs a query per kind of data; the second completes the
 * colours and hands them to the library. Data rows find their colour through _colors and their
 * specification through _colorSpecifications, so both must be filled before any data is read. The
 * colour and data queries share one FROM and WHERE text, and run() binds its parameters. Until the
 * hand-over the accessor owns the colours through raw pointers.
 */
#include "LibraryDBReadAccessor.h"

#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "ColorSpecificationCollection.h"
#include "DBSource.h"
#include "DatabaseLog.h"
#include "SqlTruth.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using Ombrel::ColorLibraryColor;

namespace {

// One value per 10 nm from 400 to 700: the last index, 30, gives 400 + 10 * 30 = 700.
constexpr int SpectrumSize = 31;

// The columns must stay in ascending wavelength, because the reader takes value i from column 6 +
// i, and the table must be joined under the alias r.
QString reflectanceColumns()
{
    QStringList columns;
    for (int i = 0; i < SpectrumSize; ++i)
        columns.append(QStringLiteral("r.reflValue%1").arg(400 + 10 * i));
    return columns.join(QStringLiteral(", "));
}

// The texts of a column that holds a few values over and over (tolerance
// kinds, illuminant and observer, tone formulas): one QString per distinct
// text, shared by every row that holds it instead of one made per row.
class RepeatedTexts
{
public:
    // The column's text as textValue() gives it.
    const QString& text(const SqliteStatement& query, int column)
    {
        // A NULL column gives the shared null text and takes up no entry.
        if (query.isNull(column))
            return m_null;
        // Raw bytes are compared, so a QString is only made for a text that is not held yet.
        const std::string_view bytes = query.textView(column);
        for (const auto& entry : m_entries) {
            if (entry.first == bytes)
                return entry.second;
        }
        // The oldest entry makes room: a ninth distinct text drops the first one. Erasing and
        // appending move entries, so a returned reference holds only until the next call and must
        // be used or copied at once.
        if (m_entries.size() == Capacity)
            m_entries.erase(m_entries.begin());
        m_entries.emplace_back(std::string(bytes), QString::fromUtf8(bytes.data(), int(bytes.size())));
        return m_entries.back().second;
    }

private:
    // The bound keeps the linear search short even when a column turns out to hold many different
    // texts.
    static constexpr std::size_t Capacity = 8;
    std::vector<std::pair<std::string, QString>> m_entries;
    const QString m_null;
};

} // namespace

LibraryDBReadAccessor::LibraryDBReadAccessor(TableSet* tableSet, QObject* parent)
    : LibraryDBAccessor(tableSet, parent)
    , _dbSource(new DBSource)
{
}

// Defined here because unique_ptr needs the complete DBSource and ColorLibrary types to delete
// them, and the header only declares them. After a successful hand-over _colors is empty, so no
// colour of the library is deleted.
LibraryDBReadAccessor::~LibraryDBReadAccessor()
{
    deleteColors();
}

void LibraryDBReadAccessor::deleteColors()
{
    // Only for colours that were not handed over; _DidGetColors empties the list without deleting.
    for (const auto& entry : _colors)
        delete entry.second;
    _colors.clear();
    _lastColor = 0;
}

// --- shared query pieces -------------------------------------------------------

QString LibraryDBReadAccessor::fromLibraryColors(const QString& join, const ColorName& colorName) const
{
    // For a job template without a join this gives "FROM job_templates cl JOIN
    // job_templates_colors c ON cl.id = c.job_id WHERE cl.name = :libraryName". The text ends
    // inside the WHERE clause, so a caller may append further AND conditions, as the tolerance
    // query does.
    QString text = QStringLiteral(" FROM %1 cl JOIN %2 c ON cl.id = c.%3 %4 WHERE cl.name = :libraryName")
                       .arg(_tableSet->libraryTable(), _tableSet->colorTable(), _tableSet->libraryIdColumn(), join);
    if (colorName)
        text += QStringLiteral(" AND c.name = :colorName");
    // A row restriction has no effect on a read of the whole library.
    if (colorName && _colorRow)
        text += QStringLiteral(" AND c.id = :colorRow");
    // The range only narrows the look-up and the name condition still decides: with ids 12 and 90
    // for one name, the range 12 to 90 also covers colours of other names.
    if (colorName && _colorIdRange)
        text += QStringLiteral(" AND c.id BETWEEN :firstColorId AND :lastColorId");
    return text;
}

std::unique_ptr<SqliteStatement> LibraryDBReadAccessor::run(const QString& statement, const QString& name,
                                                             const ColorName& colorName) const
{
    // The colour name given here must be the one given to fromLibraryColors(), so that :colorName
    // is in the statement exactly when it is bound.
    auto query = std::make_unique<SqliteStatement>(statement);
    if (!query->isValid())
        return nullptr; // logged by SqliteStatement
    query->bind(query->parameterIndex(":libraryName"), name);
    if (colorName)
        query->bind(query->parameterIndex(":colorName"), *colorName);
    // The restriction may be set while the statement has no such parameter, as in a whole-library
    // read or the query of the library row, hence the test of the index.
    const int row = query->parameterIndex(":colorRow");
    if (_colorRow && row >= 0)
        query->bind(row, *_colorRow);
    // fromLibraryColors() writes both ends of the range together, so finding the first parameter
    // is enough to bind the two.
    const int first = query->parameterIndex(":firstColorId");
    if (_colorIdRange && first >= 0) {
        query->bind(first, _colorIdRange->first);
        query->bind(query->parameterIndex(":lastColorId"), _colorIdRange->second);
    }
    return query;
}

bool LibraryDBReadAccessor::conditionOf(const SqliteStatement& query, int column, Ombrel::EFilter& filter,
                                        const char* table)
{
    // Converted once, on the first call, so that each row costs only byte comparisons.
    static const QByteArray names[] = {
        Ombrel::FilterName(Ombrel::FilterM0).toLatin1(), Ombrel::FilterName(Ombrel::FilterM1).toLatin1(),
        Ombrel::FilterName(Ombrel::FilterM2).toLatin1(), Ombrel::FilterName(Ombrel::FilterM3).toLatin1()};
    if (!query.isNull(column)) {
        const std::string_view text = query.textView(column);
        for (int f = 0; f < 4; ++f) {
            if (text == std::string_view(names[f].constData(), std::size_t(names[f].size()))) {
                // The cast relies on the four conditions being consecutive enumerators in the
                // order of the names: index 2 must give FilterM2. When nothing matches, filter
                // keeps the caller's value.
                filter = static_cast<Ombrel::EFilter>(Ombrel::FilterM0 + f);
                return true;
            }
        }
    }
    qCDebug(lcDatabase).noquote() << "library read: row of" << table << "skipped: no measurement condition M0..M3";
    return false;
}

QSharedPointer<Ombrel::ColorSpecification> LibraryDBReadAccessor::specificationFor(const SqliteStatement& query,
                                                                                   int column) const
{
    // The map's transparent comparison lets the row's text be looked up without building a
    // std::string. Rows with the same key share one specification object.
    const auto it = _colorSpecifications.find(query.textView(column));
    return it == _colorSpecifications.end() ? QSharedPointer<Ombrel::ColorSpecification>() : it->second;
}

template <class Row>
bool LibraryDBReadAccessor::forEachConditionRow(const QString& columns, const QString& join, const QString& name,
                                                const ColorName& colorName, const char* table, Row row)
{
    // The colour id is put in front as column 0, so the caller's list must begin with the
    // condition, which becomes column 1; its other values start at column 2.
    const auto query =
        run(QStringLiteral("SELECT c.id, ") + columns + fromLibraryColors(join, colorName), name, colorName);
    if (!query)
        return false;
    while (query->next()) {
        // A row whose colour was not created is skipped without a log line, since the condition is
        // not even looked at.
        ColorLibraryColor* color = colorFor(query->intValue(0));
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (color && conditionOf(*query, 1, filter, table))
            row(*query, *color, filter);
    }
    // next() ends the loop both after the last row and on an error; failed() tells the two apart,
    // so a broken read is not taken for a short one.
    return !query->failed();
}

// --- the read flow -------------------------------------------------------------

bool LibraryDBReadAccessor::_DidPrepareGetLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                                  const ColorName& colorName)
{
    // Set before events are processed, so that a handler clearing it during processEvents() is not
    // overruled.
    _keepGoing = true;
    emit sgSetProgressDialogLabelText(tr("Preparing Library ..."));
    emit sgProgressReset();
    QCoreApplication::processEvents();

    library.setName(name);
    const bool templateTolerancesOnly = _tableSet->libraryTable() == QLatin1String("job_templates");
    // The first false ends the chain and later queries do not run. Colours created by then stay in
    // _colors and are deleted with the accessor or at the start of the next creation.
    return _DidGetVersionIsReadOnly(library, name) && _DidGetColorSpecifications(library.colorSpecifications(), name)
        && _DidCreateColors(name, colorName) && _DidGetTolerances(name, colorName, templateTolerancesOnly) && _DidGetReflectanceData(name, colorName)
        && _DidGetLabData(name, colorName) && _DidGetLCHData(name, colorName) && _DidGetDensityData(name, colorName)
        && _DidGetToneValueData(name, colorName) && _DidGetToneValueIncreasesData(name, colorName);
}

bool LibraryDBReadAccessor::_DidGetColors(Ombrel::ColorLibrary& library, const QString&, const ColorName&)
{
    QList<ColorLibraryColor*> colors;
    colors.reserve(int(_colors.size()));
    for (const auto& entry : _colors) {
        // A stop leaves _colors as it is, so the accessor still owns every colour, including those
        // already completed in this loop.
        if (!_keepGoing)
            return false;
        _PostProcessSingleColorGet(entry.second, entry.first);
        colors.append(entry.second);
    }
    // Emptied without deleting, because the colours now go to the library; left in the list, they
    // would be deleted a second time by the destructor.
    _colors.clear();
    _lastColor = 0;
    _PostProcessColorMap(library, colors);
    return true;
}

void LibraryDBReadAccessor::_PostProcessSingleColorGet(ColorLibraryColor*, int)
{
}

ColorLibraryColor* LibraryDBReadAccessor::colorFor(int colorId)
{
    // Tries the last colour found, then its successor, then a binary search, which needs _colors
    // in ascending id. With ids 3, 7 and 9 and the last hit on 3, a row of 7 is answered by the
    // successor; a row of 9, when 7 has no rows, by the search. A failed look-up leaves the
    // remembered position alone.
    const std::size_t count = _colors.size();
    if (_lastColor < count && _colors[_lastColor].first == colorId)
        return _colors[_lastColor].second;
    if (_lastColor + 1 < count && _colors[_lastColor + 1].first == colorId)
        return _colors[++_lastColor].second;
    const auto it = std::lower_bound(_colors.cbegin(), _colors.cend(), colorId,
                                     [](const std::pair<int, ColorLibraryColor*>& entry, int id) { return entry.first < id; });
    if (it == _colors.cend() || it->first != colorId)
        return nullptr;
    _lastColor = std::size_t(it - _colors.cbegin());
    return it->second;
}

void LibraryDBReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                 const QList<ColorLibraryColor*>& colors)
{
    library.SetColors(colors, true);
}

// --- per-table readers -----------------------------------------------------------

bool LibraryDBReadAccessor::_DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString& name)
{
    const auto query = run(QStringLiteral("SELECT version, VersionDate, IsReadOnly FROM %1 WHERE name = :libraryName")
                               .arg(_tableSet->libraryTable()),
                           name, std::nullopt);
    // A missing library row and a failed query both give false, which ends the whole read.
    if (!query || !query->next())
        return false;
    library.setVersion(query->textValue(0));
    // Stored as Qt writes a date and time (ISO 8601 text).
    const QDateTime date = QVariant(query->textValue(1)).toDateTime();
    // A date that is empty or cannot be parsed becomes the current time, so such a library shows a
    // different version date on each read.
    library.setVersionDate(date.isValid() ? date : QDateTime::currentDateTimeUtc());
    library.setReadOnly(query->boolValue(2));
    query->reset();
    return true;
}

bool LibraryDBReadAccessor::_DidCreateColors(const QString& name, const ColorName& colorName)
{
    // Removes what an earlier read on this accessor may have left, so its colours neither leak nor
    // mix with the new ones.
    deleteColors();
    // Must come before the queries below: a range left from an earlier read would be added to them
    // and hide colours outside it.
    _colorIdRange.reset();
    if (!colorName) {
        // A whole library: its colours counted once, so that their list is
        // made at its size instead of growing (and being copied) row by row.
        const auto count = run(QStringLiteral("SELECT COUNT(*)") + fromLibraryColors(QString(), colorName), name,
                               colorName);
        if (!count || !count->next())
            return false; // a count always has its row
        _colors.reserve(std::size_t(qMax(0, count->intValue(0))));
    }
    const auto query = run(QStringLiteral("SELECT c.id, c.name, c.guid, c.IsKolvane")
                               + fromLibraryColors(QString(), colorName),
                           name, colorName);
    if (!query)
        return false;
    // The query has no ORDER BY, so the order is checked while reading and the sort is skipped
    // when the rows already come by id.
    bool ascending = true;
    while (query->next()) {
        const int id = query->intValue(0);
        // The comparison is strict, so a repeated id also counts as out of order and reaches the
        // clean-up below.
        ascending = ascending && (_colors.empty() || _colors.back().first < id);
        ColorLibraryColor* color = _CreateColor();
        // Listed before it is filled, so that the colour has an owner if the read ends early.
        _colors.emplace_back(id, color);
        color->setGuid(query->textValue(2));
        color->setName(query->textValue(1));
        color->setCloudColor(query->boolValue(3));
    }
    if (!ascending) {
        // Kept by id, one colour per id (the last row of an id).
        std::stable_sort(_colors.begin(), _colors.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The stable sort keeps equal ids in row order, which makes the last row win: ids 5, 3, 5
        // become 3, 5, 5, and the second 5 replaces the first, which is deleted.
        std::vector<std::pair<int, ColorLibraryColor*>> unique;
        unique.reserve(_colors.size());
        for (const auto& entry : _colors) {
            if (!unique.empty() && unique.back().first == entry.first) {
                delete unique.back().second;
                unique.back() = entry;
            } else {
                unique.push_back(entry);
            }
        }
        _colors.swap(unique);
    }
    if (query->failed())
        return false;
    // The list is sorted by now, so its ends are the lowest and highest id. Later queries pick the
    // range up through fromLibraryColors() and run().
    if (colorName) {
        // An empty range when no colour has that name: the data queries find nothing.
        _colorIdRange = _colors.empty() ? std::make_pair(1, 0)
                                        : std::make_pair(_colors.front().first, _colors.back().first);
    }
    return true;
}

bool LibraryDBReadAccessor::_DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications,
                                                       const QString& name)
{
    // Keys of an earlier read must not answer for this library's data rows.
    _colorSpecifications.clear();
    const auto query = run(QStringLiteral("SELECT cs.id, cs.color_spec_id, cs.illum, cs.observer, cs.method, "
                                          "cs.measurementType, cs.singleAngleConfig, cs.illumAngle, cs.measAngle, "
                                          "cs.deviceModel, cs.filter, cs.serialNo, cs.calibrationStandard "
                                          "FROM %1 cs JOIN %2 cl ON cl.id = cs.parent_id WHERE cl.name = :libraryName")
                               .arg(_tableSet->colorSpecificationTable(), _tableSet->libraryTable()),
                           name, std::nullopt);
    if (!query)
        return false;
    while (query->next()) {
        auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
        spec->setIllum(query->textValue(2));
        spec->setObserver(query->intValue(3));
        spec->setMethod(query->textValue(4));
        spec->setMeasurementType(query->textValue(5));
        spec->setSingleAngleConfig(query->textValue(6));
        spec->setIllumAngle(query->doubleValue(7));
        spec->setMeasAngle(query->doubleValue(8));
        spec->setDeviceModel(query->textValue(9));
        spec->setFilter(static_cast<Ombrel::EFilter>(query->intValue(10)));
        spec->setSerialNo(query->textValue(11));
        // Start and step are not stored in the table; these fixed values match the reflectance
        // columns, which begin at 400 and go up by 10.
        spec->setStartWL(400);
        spec->setIncrementWL(10);
        spec->setCalibrationStandard(query->textValue(12));
        // The data rows refer to the key column, else to the row id. A deep
        // copy: the raw text lives only until the next row.
        std::string_view key = query->textView(1);
        if (key.empty())
            key = query->textView(0);
        // Keeps what AddSpecification() returns rather than spec, so that data rows refer to the
        // object the collection answers with. A row with id 12 and an empty key is found under
        // "12"; if two rows share a key, the later one is used.
        _colorSpecifications[std::string(key)] = specifications.AddSpecification(spec);
    }
    return !query->failed();
}

bool LibraryDBReadAccessor::_DidGetTolerances(const QString& name, const ColorName& colorName,
                                              bool templateTolerancesOnly)
{
    QString statement = QStringLiteral("SELECT c.id, t.ToleranceType, t.ToleranceColorType, t.IllumObs, "
                                       "t.FilterCategory, t.value1, t.value2, t.value3, t.value4, t.value5, "
                                       "t.value6, t.WhiteBase, t.DensityStatus")
        + fromLibraryColors(QStringLiteral("JOIN %1 t ON c.id = t.color_id").arg(_tableSet->toleranceTable()),
                            colorName);
    // Extends the WHERE clause that fromLibraryColors() left open.
    if (templateTolerancesOnly)
        statement += QStringLiteral(" AND ") + SqlTruth::isTrue(QStringLiteral("t.TemplateTolerance"));
    const auto query = run(statement, name, colorName);
    if (!query)
        return false;
    // One cache per column, so that the texts of one column do not push out those of another.
    RepeatedTexts types, colorTypes, illumObs;
    while (query->next()) {
        Tolerance tolerance;
        tolerance.SetToleranceColorType(Ombrel::ColorTypeFromName(colorTypes.text(*query, 2)));
        tolerance.SetToleranceType(Tolerance::ToleranceType(types.text(*query, 1)));
        tolerance.IllumObs = illumObs.text(*query, 3);
        tolerance.FilterCategory = static_cast<Ombrel::EFilter>(query->intValue(4));
        // value1 to value6 are columns 5 to 10, hence 4 + i; a column added to the SELECT before
        // them shifts this and the two reads below.
        for (int i = 1; i <= 6; ++i)
            tolerance.SetValue(i, query->doubleValue(4 + i));
        tolerance.WhiteBase = static_cast<Ombrel::EWhiteBase>(query->intValue(11));
        tolerance.DensityStatus = static_cast<Ombrel::EDensitySts>(query->intValue(12));
        // A colour may have several tolerances, which are appended in row order; a row without a
        // created colour is dropped.
        if (ColorLibraryColor* color = colorFor(query->intValue(0)))
            color->tolerances().append(tolerance);
    }
    return !query->failed();
}

bool LibraryDBReadAccessor::_DidGetReflectanceData(const QString& name, const ColorName& colorName)
{
    // A LEFT JOIN, because a cloud colour may have no stored row and must still come up here to
    // get its values from a cloud library.
    const QString join = QStringLiteral("LEFT JOIN %1 r ON c.id = r.color_id").arg(_tableSet->reflectanceTable());
    // Progress counts colours, as many as were created.
    const int colorCount = int(_colors.size());
    const auto query = run(QStringLiteral("SELECT c.id, c.name, c.IsKolvane, r.color_id, r.FilterCategory, "
                                          "r.color_spec_id, ")
                               + reflectanceColumns() + fromLibraryColors(join, colorName),
                           name, colorName);
    if (!query)
        return false;
    int colorsSeen = 0;
    int lastColorId = 0;
    while (query->next()) {
        const int colorId = query->intValue(0);
        // Counts changes of the id, so a colour with rows for several conditions counts once as
        // long as its rows come together. The third of 40 colours reports 3 * 100 / 40 = 7
        // percent; the long long product cannot overflow, and qMax() avoids a division by zero.
        if (colorId != lastColorId) {
            lastColorId = colorId;
            ++colorsSeen;
            emit sgProgressChanged(static_cast<int>(colorsSeen * 100LL / qMax(1, colorCount)));
        }
        ColorLibraryColor* color = colorFor(colorId);
        // The joined id is NULL only when the colour has no reflectance row. Such a row has no
        // condition to check, so a cloud colour without rows is looked up under M0.
        const bool matched = !query->isNull(3);
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!color || (matched && !conditionOf(*query, 4, filter, "reflectances")))
            continue;
        auto data = std::make_unique<ColorLibraryColor::ColorDataDoubles>();
        QVector<double>& values = data->values();
        if (!query->boolValue(2)) {
            if (!matched)
                continue;
            // Made at its size: resize() would round the block up for growth.
            values = QVector<double>(SpectrumSize);
            // Taking the pointer once avoids QVector's check for shared data on each write.
            double* value = values.data();
            for (int i = 0; i < SpectrumSize; ++i)
                value[i] = query->doubleValue(6 + i);
            data->setSpecification(specificationFor(*query, 5));
            // The progress display is reset and false returned, so the partly read colours stay
            // with the accessor and do not reach the library.
            if (!_keepGoing) {
                query->reset();
                emit sgProgressReset();
                return false;
            }
        } else {
            // Starts as zeros, which remain when no cloud library has the spectrum; the test below
            // then clears the condition instead of storing an empty measurement.
            values = QVector<double>(SpectrumSize, 0.0);
            if (cloudColorValues(query->textValue(1), filter, Ombrel::ColorSpaceSpectral, values)) {
                // Brings a cloud spectrum to 31 values: a longer one is cut, a shorter one filled
                // up with zeros.
                values.resize(SpectrumSize);
                data->setSpecification(Ombrel::DefaultColorSpecification(filter));
            }
        }
        // A spectrum of zeros is no measurement: it also undoes one read
        // before under the same condition.
        if (std::all_of(values.cbegin(), values.cend(), [](double v) { return v == 0.0; }))
            color->clearColorData(Ombrel::ColorSpaceSpectral, filter);
        else
            color->setColorData(std::move(data), filter, Ombrel::ColorSpaceSpectral);
    }
    return !query->failed();
}

bool LibraryDBReadAccessor::_DidGetLabData(const QString& name, const ColorName& colorName)
{
    // A LEFT JOIN for the same reason as with the reflectances: cloud colours without stored rows
    // must appear.
    const auto query = run(QStringLiteral("SELECT c.id, c.name, c.IsKolvane, l.color_id, l.FilterCategory, "
                                          "l.lValue, l.aValue, l.bValue, l.color_spec_id")
                               + fromLibraryColors(QStringLiteral("LEFT JOIN %1 l ON c.id = l.color_id")
                                                       .arg(_tableSet->labTable()),
                                                   colorName),
                           name, colorName);
    if (!query)
        return false;
    while (query->next()) {
        ColorLibraryColor* color = colorFor(query->intValue(0));
        const bool matched = !query->isNull(3);
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!color || (matched && !conditionOf(*query, 4, filter, "lab")))
            continue;
        auto data = std::make_unique<ColorLibraryColor::ColorDataLabLch>();
        if (!query->boolValue(2)) {
            // Every stored row counts, (0, -1, -1) included; a colour without
            // rows has none.
            if (!matched)
                continue;
            data->setValues({query->doubleValue(5), query->doubleValue(6), query->doubleValue(7)});
            data->setSpecification(specificationFor(*query, 8));
        } else {
            QVector<double> values;
            // Without cloud values nothing is set for this condition, and the stored numbers of
            // the row are not used in their place.
            if (!cloudColorValues(query->textValue(1), filter, Ombrel::ColorSpaceLab, values))
                continue;
            // Exactly three values are kept: L, a and b.
            values.resize(3);
            data->setValues(values);
            data->setSpecification(Ombrel::DefaultColorSpecification(filter));
        }
        color->setColorData(std::move(data), filter, Ombrel::ColorSpaceLab);
    }
    return !query->failed();
}

bool LibraryDBReadAccessor::_DidGetLCHData(const QString& name, const ColorName& colorName)
{
    // An inner join: only stored rows count here, for cloud colours too, and a colour without rows
    // keeps no LCH data.
    return forEachConditionRow(
        QStringLiteral("l.FilterCategory, l.lValue, l.cValue, l.hValue, l.color_spec_id"),
        QStringLiteral("JOIN %1 l ON c.id = l.color_id").arg(_tableSet->lchTable()), name, colorName, "lch",
        [this](const SqliteStatement& query, ColorLibraryColor& color, Ombrel::EFilter filter) {
            auto data = std::make_unique<ColorLibraryColor::ColorDataLabLch>(
                QVector<double>{query.doubleValue(2), query.doubleValue(3), query.doubleValue(4)});
            data->setSpecification(specificationFor(query, 5));
            color.setColorData(std::move(data), filter, Ombrel::ColorSpaceLch);
        });
}

bool LibraryDBReadAccessor::_DidGetDensityData(const QString& name, const ColorName& colorName)
{
    return forEachConditionRow(
        QStringLiteral("d.FilterCategory, d.singleWaveLength, d.filter, d.densityValue, d.status, d.whiteBase, "
                       "d.color_spec_id"),
        QStringLiteral("JOIN %1 d ON c.id = d.color_id").arg(_tableSet->densityTable()), name, colorName, "density",
        [this](const SqliteStatement& query, ColorLibraryColor& color, Ombrel::EFilter filter) {
            auto data = std::make_unique<ColorLibraryColor::ColorDataDensity>();
            data->setSpecification(specificationFor(query, 7));
            data->setWhiteBase(static_cast<Ombrel::EWhiteBase>(query.intValue(6)));
            // Column 3 is d.filter, which holds the density colour; the measurement condition is
            // FilterCategory in column 1 and arrives as the filter argument.
            data->setDensityColor(query.intValue(3));
            // A wavelength is whole nanometres: 455.9 is 455.
            data->setSingleWaveLength(static_cast<int>(query.doubleValue(2)));
            data->setDensityStatus(static_cast<Ombrel::EDensitySts>(query.intValue(5)));
            data->setDensityValue(query.doubleValue(4));
            color.setColorData(std::move(data), filter, Ombrel::ColorSpaceDensity);
        });
}

bool LibraryDBReadAccessor::_DidGetToneValueData(const QString& name, const ColorName& colorName)
{
    return readToneValues(name, colorName, false);
}

bool LibraryDBReadAccessor::_DidGetToneValueIncreasesData(const QString& name, const ColorName& colorName)
{
    return readToneValues(name, colorName, true);
}

bool LibraryDBReadAccessor::readToneValues(const QString& name, const ColorName& colorName, bool increase)
{
    // Both kinds of tone value share this reader; they differ only in table, value column, colour
    // space and the name used in the log.
    const QString table = increase ? _tableSet->toneValueIncreaseTable() : _tableSet->toneValueTable();
    if (table.isEmpty())
        return true; // colour libraries keep no tone values
    const QString column = increase ? QStringLiteral("toneValueIncrease") : QStringLiteral("toneValue");
    const Ombrel::EColorSpace space = increase ? Ombrel::ColorSpaceToneValueIncrease : Ombrel::ColorSpaceToneValue;
    // The lambda is mutable because looking up a formula may change its cache, which lives as long
    // as this one query.
    return forEachConditionRow(
        QStringLiteral("tv.FilterCategory, tv.%1, tv.densityStatus, tv.color_spec_id, tv.toneFormula").arg(column),
        QStringLiteral("JOIN %1 tv ON c.id = tv.color_id").arg(table), name, colorName,
        increase ? "tone-value increases" : "tone values",
        [this, space, formulas = RepeatedTexts()](const SqliteStatement& query, ColorLibraryColor& color,
                                                  Ombrel::EFilter filter) mutable {
            auto data = std::make_unique<ColorLibraryColor::ColorDataToneValue>();
            // A tone value is stored as a list of one number.
            data->setValues({query.doubleValue(2)});
            data->setDensityStatus(static_cast<Ombrel::EDensitySts>(query.intValue(3)));
            data->setToneFormula(formulas.text(query, 5));
            data->setSpecification(specificationFor(query, 4));
            color.setColorData(std::move(data), filter, space);
        });
}

// --- cloud colours ---------------------------------------------------------------

const Ombrel::ColorLibrary* LibraryDBReadAccessor::cloudLibrary(const QString& name)
{
    auto it = _cloudLibraries.find(name);
    if (it == _cloudLibraries.end()) {
        auto library = std::make_unique<Ombrel::ColorLibrary>();
        // A library that cannot be read is remembered as null, so that it is not loaded again for
        // every cloud colour.
        if (!_dbSource->DidGetKVColorLibrary(*library, name))
            library.reset();
        it = _cloudLibraries.emplace(name, std::move(library)).first;
    }
    // The map keeps ownership; the pointer stays valid as long as the accessor, since entries are
    // not removed.
    return it->second.get();
}

bool LibraryDBReadAccessor::cloudColorValues(const QString& colorName, Ombrel::EFilter filter,
                                             Ombrel::EColorSpace space, QVector<double>& values)
{
    // Asked for at the first cloud colour only, so a read without cloud colours does not touch the
    // cloud libraries.
    if (!_cloudLibraryNames) {
        QList<QString> names;
        _dbSource->getKolvaneColorLibraryItems(names);
        _cloudLibraryNames = names;
    }
    // The order of the names decides: a later library is asked only when the earlier ones could
    // not be read, lack the colour or lack data for this condition and space.
    for (const QString& libraryName : *_cloudLibraryNames) {
        const Ombrel::ColorLibrary* library = cloudLibrary(libraryName);
        if (!library)
            continue;
        for (const ColorLibraryColor* color : library->colors()) {
            if (color->name() != colorName)
                continue;
            // Also null when the data is of a type that is not a list of doubles.
            const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color->colorData(filter, space));
            if (!data)
                break; // the first colour of that name answers for its library
            // The output is written only on success; the reflectance reader relies on its zeros
            // staying in place otherwise.
            values = data->values();
            return true;
        }
    }
    return false;
}
