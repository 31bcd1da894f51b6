/*
 * Writes a library to SQLite as a tree of rows, parents first, because each child row needs the id
 * its parent's insert returned. The public calls open a transaction and hand over to
 * storeLibraryRows, which settles the name, inserts the library row, then the specifications, then
 * the colours. _colorSpecIds links the last two steps: the specification step fills it and the
 * colour data rows read their color_spec_id from it. Failure travels upwards as false or an id of
 * 0 until the method that began the transaction rolls it back. Statements live in one map for the
 * accessor's lifetime and are reset before a transaction ends.
 */
#include "LibraryDBWriteAccessor.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "DataAccessor.h"
#include "DatabaseLog.h"
#include "NameLimit.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using Ombrel::ColorLibraryColor;

namespace {

// One value per reflectance column, reflvalue400 to reflvalue700 in steps of 10. The column list,
// the placeholders and the bind loop in _storeReflectance all depend on this count.
constexpr int SpectrumSize = 31;
// What an unmeasured spectrum holds in every value.
constexpr double UnmeasuredReflectance = 0.0001;

// The first match wins, so a colour with both spectral and Lab data under one filter is labelled
// SPECTRAL, although storeColorData still writes both data rows. With none of the three the result
// is an empty string, not a null one.
QString typeText(const ColorLibraryColor& color, Ombrel::EFilter filter)
{
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceSpectral, filter))
        return QStringLiteral("SPECTRAL");
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceLab, filter))
        return QStringLiteral("LAB");
    if (color.HasDataTypeForFilter(Ombrel::ColorSpaceLch, filter))
        return QStringLiteral("LCH");
    return QLatin1String("");
}

// A text column: null when the value is empty, so that an empty field matches
// rows that hold NULL or ''.
bool isEmptyText(const QVariant& value)
{
    // Only string variants count, so a numeric 0 is still compared as a value and never taken for
    // an empty field.
    return value.type() == QVariant::String && value.toString().isEmpty();
}

} // namespace

LibraryDBWriteAccessor::LibraryDBWriteAccessor(TableSet* tableSet, QObject* parent)
    : LibraryDBAccessor(tableSet, parent)
{
}

LibraryDBWriteAccessor::~LibraryDBWriteAccessor() = default;

// --- transaction -------------------------------------------------------------

bool LibraryDBWriteAccessor::beginTransaction()
{
    // Taking the write lock at once makes a busy database fail here, before any
    // work. Inside an open transaction BEGIN fails, and so does the store: its
    // rows must be kept or undone whole, which only its own transaction can do.
    QSqlQuery query(QSqlDatabase::database());
    if (query.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    qCDebug(lcDatabase).noquote() << "library store: cannot begin a transaction:" << query.lastError().text();
    return false;
}

// Entries need no null check, because statement() keeps only those that prepared. The statements
// stay prepared and serve the next store.
void LibraryDBWriteAccessor::resetStatements()
{
    for (auto& entry : _statements)
        entry.second->reset();
}

// A failed COMMIT, for example on a busy database, can leave the transaction open. The rollback
// closes it; otherwise the next BEGIN on this connection would fail.
bool LibraryDBWriteAccessor::commitTransaction()
{
    resetStatements();
    QSqlQuery query(QSqlDatabase::database());
    if (query.exec(QStringLiteral("COMMIT")))
        return true;
    qCDebug(lcDatabase).noquote() << "library store: commit failed:" << query.lastError().text();
    rollbackTransaction();
    return false;
}

// A failure here is only logged: the callers already report the store as failed and have nothing
// further to undo.
void LibraryDBWriteAccessor::rollbackTransaction()
{
    resetStatements();
    QSqlQuery query(QSqlDatabase::database());
    // SQLite may already have undone the transaction itself (a full disk).
    if (!query.exec(QStringLiteral("ROLLBACK")))
        qCDebug(lcDatabase).noquote() << "library store: rollback:" << query.lastError().text();
}

// --- statements --------------------------------------------------------------

SqliteStatement* LibraryDBWriteAccessor::statement(const QString& text)
{
    // The whole SQL text is the key, so two calls share a statement only if table, columns and
    // conditions are spelled the same.
    auto it = _statements.find(text);
    if (it == _statements.end()) {
        auto prepared = std::make_unique<SqliteStatement>(text);
        // A text that fails to prepare is not kept, so a later call with it tries again.
        if (!prepared->isValid())
            return nullptr; // logged by SqliteStatement
        it = _statements.emplace(text, std::move(prepared)).first;
    }
    // The map owns the statement through a unique_ptr, so this pointer stays valid while the map
    // grows. The per-row slots rely on that when they hold on to it.
    return it->second.get();
}

// Relies on QMap iterating in key order: keys() and the bind loop then agree on positions. Values
// inserted as b, then a, give "(a, b) VALUES(?, ?)" with a bound at 0 and b at 1. The same set of
// columns also always yields the same text, and so the same statement.
int LibraryDBWriteAccessor::_insertIntoTable(const QString& table, const QMap<QString, QVariant>& values)
{
    const QStringList columns = values.keys();
    QStringList placeholders;
    for (int i = 0; i < columns.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    SqliteStatement* query = statement(QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
                                           .arg(table, columns.join(QStringLiteral(", ")),
                                                placeholders.join(QStringLiteral(", "))));
    if (!query)
        return 0;
    int index = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query->bind(index++, it.value());
    // On failure the statement is logged, never the values: they are the user's content.
    return query->exec("LibraryDBWriteAccessor::_insertIntoTable error") ? int(query->lastInsertId()) : 0;
}

// --- the store -----------------------------------------------------------------

bool LibraryDBWriteAccessor::DidSetLibrary(Ombrel::ColorLibrary& library, QString& name)
{
    // An empty callback tests as false in the overload, which then skips that step.
    return DidSetLibrary(library, name, AlsoStore());
}

bool LibraryDBWriteAccessor::DidSetLibrary(Ombrel::ColorLibrary& library, QString& name, const AlsoStore& also)
{
    // Kept in a local so that it lasts until the method returns, past the commit or rollback. A
    // refusal is tested before BEGIN, so that path has no transaction to end.
    const DataAccessor::Operation operation("a library store");
    if (operation.refused() || !beginTransaction())
        return false;
    // The callback runs last, when all rows are written and the name is final, but with the
    // transaction still open. It must not commit or roll back itself, since this method does so
    // afterwards.
    if (!storeLibraryRows(library, name) || (also && !also(name))) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

bool LibraryDBWriteAccessor::DidReplaceLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                               const AlsoStore& also)
{
    // The delete comes first so that the old row no longer occupies the name when storeLibraryRows
    // looks for duplicates.
    const DataAccessor::Operation operation("a library replacement");
    if (operation.refused() || !beginTransaction())
        return false;
    // The old library's colours and rows go with it (foreign keys cascade).
    SqliteStatement* remove = statement(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(_tableSet->libraryTable()));
    bool ok = remove != nullptr;
    if (ok) {
        remove->bind(0, name);
        // A DELETE that matches no row still succeeds, so replacing a library that does not exist
        // simply stores it.
        ok = remove->exec("library replace: delete failed:");
    }
    // storeLibraryRows may change the name it is given, so it gets a copy that can be compared
    // with the requested one.
    QString storedName = name;
    // Each step runs only if the ones before it succeeded. If the duplicate check settled on a
    // different name, the comparison fails and the rollback brings the old library back.
    ok = ok && storeLibraryRows(library, storedName) && storedName == name && (!also || also(storedName));
    if (!ok) {
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

// Neither begins nor ends a transaction: on false, rows already written stay until the caller
// rolls back. The library's name is changed at once and is not restored on failure.
bool LibraryDBWriteAccessor::storeLibraryRows(Ombrel::ColorLibrary& library, QString& name)
{
    // When called from the two methods above, the write lock is already held, so no other
    // connection can take the chosen name between this check and the insert.
    DataAccessor::Instance()->checkDuplicates(name, _tableSet->libraryTable(), Ombrel::MaxNameLength);
    library.setName(name);

    const int libraryId = _storeLibrary(name, library);
    if (libraryId <= 0)
        return false;

    // Raised again for each store, so that a stop left over from an earlier one does not end this
    // one. It is set before events are processed, so a stop arriving there is still seen by the
    // loop below.
    _keepGoing = true;
    emit sgSetProgressDialogLabelText(tr("Importing Zuvid Erurary ..."));
    emit sgProgressReset();
    QCoreApplication::processEvents();

    // Must come before the colours: their data rows look up specification ids that this call
    // records.
    if (!_storeColorSpecs(specificationsOf(library), libraryId)) {
        emit sgProgressReset();
        return false;
    }

    const QList<ColorLibraryColor*> colors = library.colors();
    const int count = colors.size();
    // Changes the patches in place, so it has to run before the loop passes them on to have their
    // tolerance rows written.
    applyTemplateToleranceDefaults(library);

    for (int i = 0; i < count; ++i) {
        // Three colours report 0, 33 and 66, and the 100 follows after the loop. With no colours
        // the loop is skipped, so there is no division by zero and the library is stored without
        // colours.
        emit sgProgressChanged(static_cast<int>(i * 100.0 / count));
        // A stop counts as a failure: false makes the caller undo the colours written so far.
        if (!_keepGoing) {
            emit sgProgressChanged(100);
            emit sgProgressReset();
            return false;
        }
        if (_storeColorLibraryColor(libraryId, *colors.at(i)) <= 0) {
            emit sgProgressReset();
            return false;
        }
    }
    emit sgProgressChanged(100);
    emit sgProgressReset();
    return true;
}

// A plain colour library is left untouched. For a job template, each patch and its direct child
// patches are updated.
void LibraryDBWriteAccessor::applyTemplateToleranceDefaults(Ombrel::ColorLibrary& library)
{
    auto* jobTemplate = dynamic_cast<Ombrel::JobTemplate*>(&library);
    if (!jobTemplate)
        return;
    const Ombrel::EDensitySts status = jobTemplate->config().DensSts();
    const Ombrel::EWhiteBase whiteBase = jobTemplate->config().WhiteBase();
    auto update = [&](Ombrel::JobTemplateColor& patch) {
        // The loop runs over a copy because it removes and adds tolerances on the patch as it
        // goes.
        const QList<Tolerance> before = patch.tolerances();
        for (const Tolerance& tolerance : before) {
            Tolerance changed = tolerance;
            // An unknown setting in the configuration leaves the tolerance's own value. With
            // status set and white base unknown, only DensityStatus changes.
            if (status != Ombrel::DensityStatusUnknown)
                changed.DensityStatus = status;
            if (whiteBase != Ombrel::WhiteBaseUnknown)
                changed.WhiteBase = whiteBase;
            // Removal is given the unchanged tolerance, the one the patch still holds; the altered
            // copy then takes its place.
            patch.removeTolerance(tolerance);
            patch.addTolerance(changed);
        }
    };
    for (ColorLibraryColor* color : library.colors()) {
        auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(color);
        if (!patch)
            continue;
        update(*patch);
        for (Ombrel::JobTemplateColor* child : patch->childPatches())
            update(*child);
    }
}

// --- specifications ----------------------------------------------------------

void LibraryDBWriteAccessor::collectSpecifications(const ColorLibraryColor& color,
                                                   QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications)
{
    // Compares objects by address, not by content. Two separate objects with equal fields are both
    // kept, because _colorSpecIds is keyed by pointer and each needs an entry. The returns leave
    // only the lambda, so the walk goes on with the next data set.
    color.forEachColorData([&](Ombrel::EFilter, Ombrel::EColorSpace, const ColorLibraryColor::ColorData* data) {
        const QSharedPointer<Ombrel::ColorSpecification>& spec = data->specification();
        if (!spec)
            return;
        for (const auto& known : specifications) {
            if (known.data() == spec.data())
                return;
        }
        specifications.append(spec);
    });
    // Child patches carry data of their own, so their specifications would have no recorded id
    // without this recursion.
    if (const auto* patch = dynamic_cast<const Ombrel::JobTemplateColor*>(&color)) {
        for (const Ombrel::JobTemplateColor* child : patch->childPatches())
            collectSpecifications(*child, specifications);
    }
}

QVector<QSharedPointer<Ombrel::ColorSpecification>>
LibraryDBWriteAccessor::specificationsOf(const Ombrel::ColorLibrary& library)
{
    // Starts from the collection as it is, including null entries, which _storeColorSpecs skips.
    QVector<QSharedPointer<Ombrel::ColorSpecification>> specifications = library.colorSpecifications().specifications();
    for (const ColorLibraryColor* color : library.colors())
        collectSpecifications(*color, specifications);
    return specifications;
}

// Two objects with equal fields end up on one row: the first is inserted as, say, id 7, the second
// finds 7 by the lookup, and both pointers map to 7.
bool LibraryDBWriteAccessor::_storeColorSpecs(const QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications,
                                              int libraryId)
{
    const QString table = _tableSet->colorSpecificationTable();
    for (const QSharedPointer<Ombrel::ColorSpecification>& spec : specifications) {
        if (!spec)
            continue;
        QMap<QString, QVariant> values;
        values.insert(QStringLiteral("illum"), spec->illum());
        values.insert(QStringLiteral("observer"), spec->observer());
        values.insert(QStringLiteral("method"), spec->method());
        values.insert(QStringLiteral("measurementType"), spec->measurementType());
        values.insert(QStringLiteral("singleAngleConfig"), spec->singleAngleConfig());
        values.insert(QStringLiteral("illumAngle"), spec->illumAngle());
        values.insert(QStringLiteral("measAngle"), spec->measAngle());
        values.insert(QStringLiteral("startWL"), spec->startWL());
        values.insert(QStringLiteral("incrementWL"), spec->incrementWL());
        values.insert(QStringLiteral("deviceModel"), spec->deviceModel());
        values.insert(QStringLiteral("filter"), static_cast<int>(spec->filter()));
        values.insert(QStringLiteral("serialNo"), spec->serialNo());
        values.insert(QStringLiteral("calibrationStandard"), spec->calibrationStandard());
        // As part of the values, the library id is also part of the lookup, so a row is never
        // shared with another library.
        values.insert(QStringLiteral("parent_id"), libraryId);

        // An identical row of the same library: an empty text matches NULL or ''.
        QStringList conditions;
        // An empty text contributes a condition without a placeholder. The SQL therefore depends
        // on which texts are empty, and each such pattern gets its own prepared statement.
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            conditions.append(isEmptyText(it.value()) ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(it.key())
                                                      : QStringLiteral("%1 = ?").arg(it.key()));
        }
        SqliteStatement* lookup = statement(QStringLiteral("SELECT id FROM %1 WHERE %2 LIMIT 1")
                                                .arg(table, conditions.join(QStringLiteral(" AND "))));
        if (!lookup)
            return false;
        // Counts bound values only and must skip exactly the fields that got no placeholder. If
        // calibrationStandard is an empty text and deviceModel is not, deviceModel takes index 0.
        int index = 0;
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (!isEmptyText(it.value()))
                lookup->bind(index++, it.value());
        }
        // No row and a read error both make next() false, so failed() has to tell them apart;
        // otherwise an error would lead to an insert. Both results are taken before reset() ends
        // the read.
        int id = lookup->next() ? lookup->intValue(0) : 0;
        const bool failed = lookup->failed();
        lookup->reset();
        if (failed)
            return false; // logged by SqliteStatement
        if (id <= 0)
            id = _insertIntoTable(table, values);
        if (id <= 0)
            return false;
        // Replaces any id recorded for the same address by an earlier store through this accessor.
        _colorSpecIds.insert(spec.data(), id);
    }
    return true;
}

// Data without a specification gives 0, and that 0 is what its row holds in color_spec_id. The
// null pointer has no entry because _storeColorSpecs skips it.
int LibraryDBWriteAccessor::specificationId(const ColorLibraryColor::ColorData& data) const
{
    return _colorSpecIds.value(data.specification().data(), 0);
}

// --- one colour ------------------------------------------------------------------

int LibraryDBWriteAccessor::_storeColorLibraryColor(int libraryId, const ColorLibraryColor& color)
{
    // SQLite keeps NaN as NULL, which reads back as 0, a real-looking value.
    if (color.holdsNonFiniteValue()) {
        // The 0 stops storeLibraryRows, so one such value rejects the whole library, not just this
        // colour.
        qCWarning(lcDatabase, "LibraryDBWriteAccessor::_storeColorLibraryColor error: a value that is not a finite number");
        return 0;
    }
    // Yields one text per filter from M0 to M3, in that order; _insertLibraryColorRow reads them
    // by position.
    QStringList types;
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f)
        types.append(typeText(color, static_cast<Ombrel::EFilter>(f)));
    const int colorId = _insertLibraryColorRow(libraryId, color, types);
    if (colorId <= 0)
        return 0;

    // The callback cannot end the walk, so after the first failure the flag makes the remaining
    // calls do nothing.
    bool ok = true;
    color.forEachColorData([&](Ombrel::EFilter filter, Ombrel::EColorSpace space, const ColorLibraryColor::ColorData* data) {
        ok = ok && storeColorData(data, filter, space, colorId);
    });
    if (!ok)
        return 0;

    if (_storesRecipes()) {
        const ColorLibraryColor::Recipes& recipes = color.recipes();
        for (auto it = recipes.constBegin(); it != recipes.constEnd(); ++it) {
            // A recipe under a key outside M0 to M3 is still stored, with a null text as its
            // filter.
            const bool known = it.key() >= Ombrel::FilterM0 && it.key() <= Ombrel::FilterM3;
            const QVariant filter = known ? QVariant(Ombrel::FilterName(it.key())) : QVariant(QVariant::String);
            if (!_storeColorRecipe(it.value(), filter, colorId))
                return 0;
        }
    }
    return _storeTolerances(color, colorId) ? colorId : 0;
}

int LibraryDBWriteAccessor::_insertLibraryColorRow(int libraryId, const ColorLibraryColor& color,
                                                   const QStringList& types)
{
    SqliteStatement* query = statement(_colorStatement, [this] {
        return QStringLiteral("INSERT INTO %1 (name, guid, m0type, m1type, m2type, m3type, RGB, IsKolvane, "
                              "KolvanePaletteGUID, %2) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(_tableSet->colorTable(), _tableSet->libraryIdColumn());
    });
    if (!query)
        return 0;
    query->bind(0, color.name());
    query->bind(1, color.guid());
    // The four type texts fill positions 2 to 5, matching m0type to m3type in the column list.
    for (int f = 0; f < 4; ++f)
        query->bind(2 + f, types.at(f));
    // An unsigned 32-bit value such as 0xFF000000, which is 4278190080, does not fit a signed int;
    // 64 bits hold it.
    query->bind(6, static_cast<qint64>(color.RGBValue()));
    query->bind(7, color.isCloudColor());
    query->bind(8, color.cloudPaletteId());
    query->bind(9, libraryId);
    return query->exec("colour insert error is ") ? int(query->lastInsertId()) : 0;
}

// True means that nothing failed, not that a row was written. Data whose class does not fit its
// colour space, and spaces that are not stored, are passed over without failing the colour.
bool LibraryDBWriteAccessor::storeColorData(const ColorLibraryColor::ColorData* data, Ombrel::EFilter filter,
                                            Ombrel::EColorSpace space, int colorId)
{
    const QString condition = Ombrel::FilterName(filter);
    switch (space) {
    case Ombrel::ColorSpaceSpectral:
        if (const auto* values = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data))
            return _storeReflectance(*values, condition, colorId);
        return true;
    case Ombrel::ColorSpaceLab:
    case Ombrel::ColorSpaceLch:
        if (const auto* values = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data))
            return _storeLabOrLch(*values, condition, colorId, space == Ombrel::ColorSpaceLch);
        return true;
    case Ombrel::ColorSpaceDensity:
        if (const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(data))
            return _storeDensity(*density, condition, colorId);
        return true;
    case Ombrel::ColorSpaceToneValue:
    case Ombrel::ColorSpaceToneValueIncrease:
        if (const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(data))
            return _storeToneValue(*tone, condition, colorId, space == Ombrel::ColorSpaceToneValueIncrease);
        return true;
    default:
        // Spectral density and trapping are computed, not stored.
        return true;
    }
}

bool LibraryDBWriteAccessor::_storeReflectance(const ColorLibraryColor::ColorDataDoubles& data, const QString& filter,
                                               int colorId)
{
    const QVector<double>& values = data.values();
    // A spectrum of another length cannot fill the fixed columns, so it is skipped and the colour
    // is stored without it.
    if (values.size() != SpectrumSize)
        return true;
    // The comparison is exact and covers the whole spectrum: a single differing value is enough
    // for the row to be written.
    const bool unmeasured = std::all_of(values.begin(), values.end(),
                                        [](double v) { return v == UnmeasuredReflectance; });
    if (unmeasured)
        return true;
    // The widest and most frequent row.
    SqliteStatement* query = statement(_reflectanceStatement, [this] {
        QStringList columns{QStringLiteral("filtercategory"), QStringLiteral("color_spec_id"),
                            QStringLiteral("color_id")};
        // Index 0 gives reflvalue400 and index 30 gives reflvalue700. With the three leading
        // columns that makes 34 placeholders.
        for (int i = 0; i < SpectrumSize; ++i)
            columns.append(QStringLiteral("reflvalue%1").arg(400 + 10 * i));
        QStringList placeholders;
        for (int i = 0; i < columns.size(); ++i)
            placeholders.append(QStringLiteral("?"));
        return QStringLiteral("INSERT INTO %1 (%2) VALUES(%3)")
            .arg(_tableSet->reflectanceTable(), columns.join(QStringLiteral(", ")),
                 placeholders.join(QStringLiteral(", ")));
    });
    if (!query)
        return false;
    query->bind(0, filter);
    query->bind(1, specificationId(data));
    query->bind(2, colorId);
    // Spectrum values start after the three leading columns, so they take positions 3 to 33.
    for (int i = 0; i < SpectrumSize; ++i)
        query->bind(3 + i, values.at(i));
    return query->exec("reflectance insert error is ");
}

bool LibraryDBWriteAccessor::_storeLabOrLch(const ColorLibraryColor::ColorDataDoubles& data, const QString& filter,
                                            int colorId, bool lch)
{
    const QVector<double>& values = data.values();
    // Short data is logged and skipped; it does not fail the store.
    if (values.size() < 3) {
        qCDebug(lcDatabase) << (lch ? "lch data is invalid" : "lab data is invalid");
        return true;
    }
    // L* 0.09 with a* = b* = 0 marks values that were never measured.
    if (values.at(0) == 0.09 && values.at(1) == 0.0 && values.at(2) == 0.0)
        return true;
    // Lab and LCh need separate slots: a filled slot never builds its text again, so a shared one
    // would send both kinds to whichever table came first. The column order is alike, so the binds
    // below serve both.
    SqliteStatement* query = statement(lch ? _lchStatement : _labStatement, [&] {
        return lch ? QStringLiteral("INSERT INTO %1 (filtercategory, lvalue, cvalue, hvalue, color_spec_id, "
                                    "color_id) VALUES(?, ?, ?, ?, ?, ?)")
                         .arg(_tableSet->lchTable())
                   : QStringLiteral("INSERT INTO %1 (filtercategory, lvalue, avalue, bvalue, color_spec_id, "
                                    "color_id) VALUES(?, ?, ?, ?, ?, ?)")
                         .arg(_tableSet->labTable());
    });
    if (!query)
        return false;
    query->bind(0, filter);
    for (int i = 0; i < 3; ++i)
        query->bind(1 + i, values.at(i));
    query->bind(4, specificationId(data));
    query->bind(5, colorId);
    return query->exec(lch ? "lch insert error is " : "lab insert error is ");
}

bool LibraryDBWriteAccessor::_storeDensity(const ColorLibraryColor::ColorDataDensity& data, const QString& filter,
                                           int colorId)
{
    // Unlike spectra and Lab values, densities have no marker for unmeasured data here, so every
    // density set becomes a row.
    SqliteStatement* query = statement(_densityStatement, [this] {
        return QStringLiteral("INSERT INTO %1 (FilterCategory, singleWaveLength, filter, densityValue, status, "
                              "whiteBase, color_spec_id, color_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(_tableSet->densityTable());
    });
    if (!query)
        return false;
    // FilterCategory takes the measurement condition, while the separate filter column takes the
    // density colour.
    query->bind(0, filter);
    query->bind(1, data.singleWaveLength());
    query->bind(2, data.densityColor());
    query->bind(3, data.densityValue());
    query->bind(4, static_cast<int>(data.densityStatus()));
    query->bind(5, static_cast<int>(data.whiteBase()));
    query->bind(6, specificationId(data));
    query->bind(7, colorId);
    return query->exec("density insert error is ");
}

bool LibraryDBWriteAccessor::_storeToneValue(const ColorLibraryColor::ColorDataToneValue& data, const QString& filter,
                                             int colorId, bool increase)
{
    const QString table = increase ? _tableSet->toneValueIncreaseTable() : _tableSet->toneValueTable();
    // Colour libraries keep no tone values; a data set without a value has
    // nothing to store.
    if (table.isEmpty() || data.values().isEmpty())
        return true;
    const QString column = increase ? QStringLiteral("toneValueIncrease") : QStringLiteral("toneValue");
    // The two variants differ in table and value column, so each has its own slot; the text is
    // built from these locals on first use only.
    SqliteStatement* query = statement(increase ? _toneValueIncreaseStatement : _toneValueStatement, [&] {
        return QStringLiteral("INSERT INTO %1 (FilterCategory, densityStatus, %2, color_spec_id, color_id, "
                              "toneFormula) VALUES(?, ?, ?, ?, ?, ?)")
            .arg(table, column);
    });
    if (!query)
        return false;
    query->bind(0, filter);
    query->bind(1, static_cast<int>(data.densityStatus()));
    // Only the first value is stored. The isEmpty() test above guarantees that there is one.
    query->bind(2, data.values().first());
    query->bind(3, specificationId(data));
    query->bind(4, colorId);
    query->bind(5, data.toneFormula());
    return query->exec(increase ? "tone value increase insert error is " : "tone value insert error is ");
}

// Writes one row per map entry, the key as name and the number as colorantValue. An empty recipe
// writes nothing and counts as success.
bool LibraryDBWriteAccessor::_storeColorRecipe(const QMap<QString, double>& recipe, const QVariant& filter, int colorId)
{
    SqliteStatement* query = statement(_recipeStatement, [] {
        return QStringLiteral("INSERT INTO recipeColorants (name, filtercategory, colorantValue, color_id) "
                              "VALUES(?, ?, ?, ?)");
    });
    if (!query)
        return false;
    for (auto it = recipe.constBegin(); it != recipe.constEnd(); ++it) {
        query->bind(0, it.key());
        query->bind(1, filter);
        query->bind(2, it.value());
        query->bind(3, colorId);
        // The first failed row ends the recipe; rows already inserted go with the caller's
        // rollback.
        if (!query->exec("recipe insert error is "))
            return false;
    }
    return true;
}
