/*
 * Writes colour libraries and single colours to the local SQLite tables that a
 * ColorLibraryTableSet names. Adding a colour and replacing one both go through storeColor, which
 * checks for a refusal, opens a transaction, finds the library row, deletes the old colour if
 * there is one and then inserts the new rows. Each failure after the transaction has opened rolls
 * it back, so the steps count together or not at all. The two overrides supply the inserts
 * particular to colour libraries: the library row and the tolerance rows.
 */
#include "ColorLibraryDBWriteAccessor.h"

#include "ColorLibrary.h"
#include "ColorLibraryTableSet.h"
#include "DataAccessor.h"


ColorLibraryDBWriteAccessor::ColorLibraryDBWriteAccessor(QObject* parent)
    : LibraryDBWriteAccessor(new ColorLibraryTableSet, parent)
{
}

bool ColorLibraryDBWriteAccessor::DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color)
{
    // The empty optional makes storeColor skip its delete step, and also selects the wording
    // passed to the refusal check.
    return storeColor(library, std::nullopt, color);
}

bool ColorLibraryDBWriteAccessor::DidReplaceColorInColorLibrary(const QString& library, int replacedId,
                                                                const Ombrel::ColorLibraryColor& color)
{
    return storeColor(library, replacedId, color);
}

bool ColorLibraryDBWriteAccessor::storeColor(const QString& library, std::optional<int> replacedId,
                                             const Ombrel::ColorLibraryColor& color)
{
    // Asked before the transaction opens, so a refusal can return with nothing to roll back.
    if (DataAccessor::Instance()->refusesColorChange(library, replacedId ? "a colour replacement" : "a colour addition"))
        return false;
    if (!beginTransaction())
        return false;
    // Stays 0 when the statement cannot be had or no row carries the name; both cases then end in
    // the rollback below.
    int libraryId = 0;
    if (SqliteStatement* lookup = statement(QStringLiteral("SELECT id FROM color_libraries WHERE name = ?"))) {
        lookup->bind(0, library);
        if (lookup->next())
            libraryId = lookup->intValue(0);
        // Only one row is fetched, so the SELECT stays active until this reset; it is ended before
        // the tables are changed.
        lookup->reset();
    }
    if (libraryId <= 0) {
        rollbackTransaction();
        return false;
    }
    if (replacedId) {
        // The old colour's data, recipe and tolerance rows go with it (foreign
        // keys cascade); other colours of its name stay.
        SqliteStatement* remove =
            statement(QStringLiteral("DELETE FROM colors WHERE color_library_id = ? AND id = ?"));
        // Exactly one deleted row counts as success. If replacedId is 42 but row 42 belongs to
        // another library, the WHERE clause matches nothing, changes() is 0 and the replacement is
        // rolled back.
        bool removed = remove != nullptr;
        if (removed) {
            remove->bind(0, libraryId);
            remove->bind(1, *replacedId);
            removed = remove->exec("colour replace: delete failed:") && remove->changes() == 1;
        }
        if (!removed) {
            rollbackTransaction();
            return false;
        }
    }
    QVector<QSharedPointer<Ombrel::ColorSpecification>> specifications;
    collectSpecifications(color, specifications);
    // Specifications go in before the colour, and a failure there skips the colour insert; a
    // colour result below 1 means failure.
    if (!_storeColorSpecs(specifications, libraryId) || _storeColorLibraryColor(libraryId, color) < 1) {
        emit sgProgressReset();
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

int ColorLibraryDBWriteAccessor::_storeLibrary(QString& name, Ombrel::ColorLibrary& library)
{
    // The keys are column names. The name column takes the `name` argument, not a name read from
    // the library object.
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("version"), library.version());
    values.insert(QStringLiteral("IsReadOnly"), library.isReadOnly());
    values.insert(QStringLiteral("VersionDate"), library.versionDate());
    return _insertIntoTable(_tableSet->libraryTable(), values);
}

// Inserts one row for each tolerance of the colour; a colour without tolerances succeeds at once.
// It does no rollback itself: rows inserted before a failure are undone only by the caller's
// transaction.
bool ColorLibraryDBWriteAccessor::_storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId)
{
    if (color.tolerances().isEmpty())
        return true;
    SqliteStatement* query = statement(_toleranceStatement, [this] {
        return QStringLiteral("INSERT INTO %1 (ToleranceType, IllumObs, FilterCategory, WhiteBase, DensityStatus, "
                              "SpectralWavelength, value1, value2, value3, value4, value5, value6, coef1, coef2, "
                              "coef3, coef4, coef5, color_id) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                              "?, ?)")
            .arg(_tableSet->toleranceTable());
    });
    if (!query)
        return false;
    for (const Tolerance& tolerance : color.tolerances()) {
        query->bind(0, Tolerance::ToleranceType(tolerance.GetToleranceType()));
        query->bind(1, tolerance.IllumObs);
        query->bind(2, static_cast<int>(tolerance.FilterCategory));
        query->bind(3, static_cast<int>(tolerance.WhiteBase));
        query->bind(4, static_cast<int>(tolerance.DensityStatus));
        query->bind(5, tolerance.SpectralWavelength);
        // Bind positions count from 0 and must follow the column list: value1 to value6 take 6 to
        // 11, coef1 to coef5 take 12 to 16, and color_id takes 17, the last of 18 placeholders.
        for (int i = 1; i <= 6; ++i)
            query->bind(5 + i, tolerance.GetValue(i));
        for (int i = 1; i <= 5; ++i)
            query->bind(11 + i, tolerance.GetCoefficient(i));
        query->bind(17, colorId);
        if (!query->exec("tolerance insert error is "))
            return false;
    }
    return true;
}
