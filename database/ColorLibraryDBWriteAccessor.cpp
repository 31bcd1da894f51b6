#include "ColorLibraryDBWriteAccessor.h"

#include "ColorLibrary.h"
#include "ColorLibraryTableSet.h"

#include <QDebug>
#include <QSqlError>

ColorLibraryDBWriteAccessor::ColorLibraryDBWriteAccessor(QObject* parent)
    : LibraryDBWriteAccessor(new ColorLibraryTableSet, parent)
{
}

bool ColorLibraryDBWriteAccessor::DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color)
{
    return storeColor(library, nullptr, color);
}

bool ColorLibraryDBWriteAccessor::DidReplaceColorInColorLibrary(const QString& library, const QString& replaced,
                                                                const Ombrel::ColorLibraryColor& color)
{
    return storeColor(library, &replaced, color);
}

bool ColorLibraryDBWriteAccessor::storeColor(const QString& library, const QString* replaced,
                                             const Ombrel::ColorLibraryColor& color)
{
    if (!beginTransaction())
        return false;
    int libraryId = 0;
    if (QSqlQuery* lookup = statement(QStringLiteral("SELECT id FROM color_libraries WHERE name = :name"))) {
        lookup->bindValue(QStringLiteral(":name"), library);
        if (execute(*lookup, "colour library look-up failed:") && lookup->next())
            libraryId = lookup->value(0).toInt();
        lookup->finish();
    }
    if (libraryId <= 0) {
        rollbackTransaction();
        return false;
    }
    if (replaced) {
        // The old colour's data, recipe and tolerance rows go with it (foreign keys cascade).
        QSqlQuery* remove =
            statement(QStringLiteral("DELETE FROM colors WHERE color_library_id = :library AND name = :name"));
        bool removed = remove != nullptr;
        if (removed) {
            remove->bindValue(QStringLiteral(":library"), libraryId);
            remove->bindValue(QStringLiteral(":name"), *replaced);
            removed = execute(*remove, "colour replace: delete failed:");
        }
        if (!removed) {
            rollbackTransaction();
            return false;
        }
    }
    QVector<QSharedPointer<Ombrel::ColorSpecification>> specifications;
    collectSpecifications(color, specifications);
    if (!_storeColorSpecs(specifications, libraryId) || _storeColorLibraryColor(libraryId, color) < 1) {
        emit sgProgressReset();
        rollbackTransaction();
        return false;
    }
    return commitTransaction();
}

int ColorLibraryDBWriteAccessor::_storeLibrary(QString& name, Ombrel::ColorLibrary& library)
{
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("version"), library.version());
    values.insert(QStringLiteral("IsReadOnly"), library.isReadOnly());
    values.insert(QStringLiteral("VersionDate"), library.versionDate());
    return _insertIntoTable(_tableSet->libraryTable(), values);
}

bool ColorLibraryDBWriteAccessor::_storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId)
{
    for (const Tolerance& tolerance : color.tolerances()) {
        QMap<QString, QVariant> values;
        values.insert(QStringLiteral("ToleranceType"), Tolerance::ToleranceType(tolerance.GetToleranceType()));
        values.insert(QStringLiteral("IllumObs"), tolerance.IllumObs);
        values.insert(QStringLiteral("FilterCategory"), static_cast<int>(tolerance.FilterCategory));
        values.insert(QStringLiteral("WhiteBase"), static_cast<int>(tolerance.WhiteBase));
        values.insert(QStringLiteral("DensityStatus"), static_cast<int>(tolerance.DensityStatus));
        values.insert(QStringLiteral("SpectralWavelength"), tolerance.SpectralWavelength);
        for (int i = 1; i <= 6; ++i)
            values.insert(QStringLiteral("value%1").arg(i), tolerance.GetValue(i));
        for (int i = 1; i <= 5; ++i)
            values.insert(QStringLiteral("coef%1").arg(i), tolerance.GetCoefficient(i));
        values.insert(QStringLiteral("color_id"), colorId);
        if (_insertIntoTable(_tableSet->toleranceTable(), values) <= 0)
            return false;
    }
    return true;
}
