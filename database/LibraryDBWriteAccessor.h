#pragma once

#include "LibraryDBAccessor.h"

#include "ColorLibraryColor.h"
#include "SqliteStatement.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <memory>

namespace Ombrel {
class ColorLibrary;
class ColorSpecification;
} // namespace Ombrel

// Stores one colour library or job template as new rows of the local database:
// the library row under a unique name, its colour specifications (an identical
// row of the same library is reused) and every colour with its data, recipe
// and tolerance rows. The whole store is one unit: any row that cannot be
// written undoes all of it, so a failing colour, a full disk or a lost lock
// leaves the database as it was.
//
// Statements are prepared once per accessor, on SQLite's own interface, and
// executed once per row with their values bound by position.
class LibraryDBWriteAccessor : public LibraryDBAccessor
{
    Q_OBJECT

public:
    ~LibraryDBWriteAccessor() override;

    // Stores `library` in a transaction of its own under `name` made unique
    // (DataAccessor::checkDuplicates); afterwards `name` and the library's own
    // name hold that unique name, also when the store failed after choosing
    // it. False when the transaction cannot begin (one is already open: the
    // name is then unchanged), when any row fails or the commit fails; nothing
    // of the call then remains. A job template's patch tolerances take the
    // configuration's density status and white base where those are set; the
    // caller's template keeps that change.
    bool DidSetLibrary(Ombrel::ColorLibrary& library, QString& name);

    // What else belongs to the same unit of work, given the stored name (a job
    // template's configuration); false undoes the whole store.
    using AlsoStore = std::function<bool(const QString& storedName)>;
    bool DidSetLibrary(Ombrel::ColorLibrary& library, QString& name, const AlsoStore& also);

    // Replaces the stored library of that name (if any) by `library` under
    // exactly that name, in one transaction: either the new content is stored
    // whole or the old one stays.
    bool DidReplaceLibrary(Ombrel::ColorLibrary& library, const QString& name, const AlsoStore& also = {});

    // The same rows inside a transaction the caller holds and ends; false when
    // a row failed, and the caller then rolls back.
    bool storeLibraryRows(Ombrel::ColorLibrary& library, QString& name);

protected:
    explicit LibraryDBWriteAccessor(TableSet* tableSet, QObject* parent = nullptr);

    // The library row under `name`; its id, 0 when it was not written.
    virtual int _storeLibrary(QString& name, Ombrel::ColorLibrary& library) = 0;
    // The colour row with all rows that belong to it; the colour row's id, 0
    // when any of them was not written.
    virtual int _storeColorLibraryColor(int libraryId, const Ombrel::ColorLibraryColor& color);
    // The colour's tolerance rows; false when one was not written.
    virtual bool _storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId) = 0;
    // Whether this kind of library keeps recipes.
    virtual bool _storesRecipes() const { return true; }

    // Stores each specification as a row owned by the library (reusing an
    // identical one) and records its id; false at the first that gets none.
    bool _storeColorSpecs(const QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications,
                          int libraryId);
    // Every distinct specification object used by the library: its collection
    // first, then any other one the data of its colours (and their child
    // patches) point to.
    static QVector<QSharedPointer<Ombrel::ColorSpecification>> specificationsOf(const Ombrel::ColorLibrary& library);
    static void collectSpecifications(const Ombrel::ColorLibraryColor& color,
                                      QVector<QSharedPointer<Ombrel::ColorSpecification>>& specifications);

    // Inserts one row (columns are program constants, values bound); the new
    // row's id, 0 when it was not written. For the rows written once or a few
    // times per library; the per-colour rows have statements of their own.
    int _insertIntoTable(const QString& table, const QMap<QString, QVariant>& values);
    // The statement prepared once for this accessor; null when it does not prepare.
    SqliteStatement* statement(const QString& text);
    // The statement kept in `slot`, prepared from makeText() on first use: the
    // per-row statements build their text once, not per row.
    template<typename MakeText>
    SqliteStatement* statement(SqliteStatement*& slot, MakeText makeText)
    {
        if (!slot)
            slot = statement(makeText());
        return slot;
    }

    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();

    QMap<const Ombrel::ColorSpecification*, int> _colorSpecIds;

private:
    int _insertLibraryColorRow(int libraryId, const Ombrel::ColorLibraryColor& color, const QStringList& types);
    bool storeColorData(const Ombrel::ColorLibraryColor::ColorData* data, Ombrel::EFilter filter,
                        Ombrel::EColorSpace space, int colorId);
    bool _storeReflectance(const Ombrel::ColorLibraryColor::ColorDataDoubles& data, const QString& filter, int colorId);
    bool _storeLabOrLch(const Ombrel::ColorLibraryColor::ColorDataDoubles& data, const QString& filter, int colorId,
                        bool lch);
    bool _storeDensity(const Ombrel::ColorLibraryColor::ColorDataDensity& data, const QString& filter, int colorId);
    bool _storeToneValue(const Ombrel::ColorLibraryColor::ColorDataToneValue& data, const QString& filter,
                         int colorId, bool increase);
    bool _storeColorRecipe(const QMap<QString, double>& recipe, const QVariant& filter, int colorId);
    int specificationId(const Ombrel::ColorLibraryColor::ColorData& data) const;
    // Aligns every patch tolerance of a job template with its configuration.
    static void applyTemplateToleranceDefaults(Ombrel::ColorLibrary& library);

    // Ends every statement's read, so that none stays open on the connection.
    void resetStatements();

    std::map<QString, std::unique_ptr<SqliteStatement>> _statements;
    SqliteStatement* _colorStatement = nullptr;
    SqliteStatement* _reflectanceStatement = nullptr;
    SqliteStatement* _labStatement = nullptr;
    SqliteStatement* _lchStatement = nullptr;
    SqliteStatement* _densityStatement = nullptr;
    SqliteStatement* _toneValueStatement = nullptr;
    SqliteStatement* _toneValueIncreaseStatement = nullptr;
    SqliteStatement* _recipeStatement = nullptr;
};
