#pragma once

#include "LibraryDBAccessor.h"

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibraryColor.h"
#include "SqliteStatement.h"
#include "Tolerance.h"

#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DBSource;

namespace Ombrel {
class ColorLibrary;
class ColorSpecificationCollection;
} // namespace Ombrel

// Reads one colour library or job template of the local database into memory,
// either whole or only the colours of one name. One query creates the colours;
// then each kind of data is read for the whole library by one query and given
// straight to the colour of each row.
//
// A read reports false when the library row is missing or any of its queries
// fails: a half-read library is never handed on as a whole one. Data rows whose
// measurement condition is not one of "M0".."M3" are skipped with a log line,
// never filed under M0. Colours marked as cloud colours take their spectra and
// L*a*b* values from the registered cloud libraries, each loaded at most once
// per read.
class LibraryDBReadAccessor : public LibraryDBAccessor
{
    Q_OBJECT

public:
    // The colours a read is restricted to: every colour, or those whose name
    // is exactly this text. The name only ever travels as a bound value.
    using ColorName = std::optional<QString>;

    ~LibraryDBReadAccessor() override;

    // Restricts a later read of the colours of one name to the colour of that
    // row: a library may hold several colours of one name.
    void restrictToColorRow(int colorId) { _colorRow = colorId; }

protected:
    // Takes ownership of `tableSet`.
    LibraryDBReadAccessor(TableSet* tableSet, QObject* parent);

    // Library row, specifications, the colours, their tolerances and measured
    // data. False when the library row is missing or a query fails.
    bool _DidPrepareGetLibrary(Ombrel::ColorLibrary& library, const QString& name, const ColorName& colorName);
    // Completes each colour read and hands them to the library. False (the
    // library unchanged) when the read is stopped.
    virtual bool _DidGetColors(Ombrel::ColorLibrary& library, const QString& name, const ColorName& colorName);
    // Completes a colour that holds its data and tolerances with what its kind
    // of library keeps besides.
    virtual void _PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId);
    // Hands the colours, in ascending id, to the library (its old ones are deleted).
    virtual void _PostProcessColorMap(Ombrel::ColorLibrary& library, const QList<Ombrel::ColorLibraryColor*>& colors);
    virtual Ombrel::ColorLibraryColor* _CreateColor() = 0;

    bool _DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString& name);
    // Creates the colours (name, identifier, cloud flag), by id.
    bool _DidCreateColors(const QString& name, const ColorName& colorName);
    bool _DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications, const QString& name);
    bool _DidGetTolerances(const QString& name, const ColorName& colorName, bool templateTolerancesOnly);
    bool _DidGetReflectanceData(const QString& name, const ColorName& colorName);
    bool _DidGetLabData(const QString& name, const ColorName& colorName);
    bool _DidGetLCHData(const QString& name, const ColorName& colorName);
    bool _DidGetDensityData(const QString& name, const ColorName& colorName);
    bool _DidGetToneValueData(const QString& name, const ColorName& colorName);
    bool _DidGetToneValueIncreasesData(const QString& name, const ColorName& colorName);

    // "FROM <library> cl JOIN <colours> c ON ..." followed by `join` and the
    // conditions on the library name and, when given, the colour name (and the
    // row the read is restricted to); once the colours of that name are
    // created, also on the range of their ids.
    QString fromLibraryColors(const QString& join, const ColorName& colorName) const;
    // The statement prepared with the library name (and colour name, when
    // given) bound to :libraryName (and :colorName), and the colours' id range
    // to :firstColorId and :lastColorId where the statement has them; null,
    // with the statement logged, when it does not prepare. Its rows are read
    // with next(); a read that ends with failed() has failed.
    std::unique_ptr<SqliteStatement> run(const QString& statement, const QString& name,
                                         const ColorName& colorName) const;
    // The measurement condition in a column of a data row; false, with a log
    // line, for anything but "M0".."M3".
    static bool conditionOf(const SqliteStatement& query, int column, Ombrel::EFilter& filter, const char* table);
    // The specification a data row's column refers to; null when none was read.
    QSharedPointer<Ombrel::ColorSpecification> specificationFor(const SqliteStatement& query, int column) const;

    // Runs "SELECT c.id, <columns>" over the library's colours joined by
    // `join` and calls `row(query, color, condition)` for every row whose
    // colour was read and whose column 1 holds a condition M0..M3 (other rows
    // are skipped with a log line naming `table`). False when the statement
    // does not prepare or the read fails.
    template <class Row>
    bool forEachConditionRow(const QString& columns, const QString& join, const QString& name,
                             const ColorName& colorName, const char* table, Row row);

    // The colour of a data row's colour id; null for none. Rows come grouped
    // by colour and mostly in the order of the ids, so the last colour found
    // or the one after it answers most look-ups.
    Ombrel::ColorLibraryColor* colorFor(int colorId);

    // The colours read, in ascending id, until they are handed to the
    // library; the accessor deletes those of a read that failed.
    std::vector<std::pair<int, Ombrel::ColorLibraryColor*>> _colors;
    // The specifications read, by the text of their key as the data rows hold
    // it; looked up with the row's text as it stands, without a copy.
    std::map<std::string, QSharedPointer<Ombrel::ColorSpecification>, std::less<>> _colorSpecifications;
    std::unique_ptr<DBSource> _dbSource;

private:
    bool readToneValues(const QString& name, const ColorName& colorName, bool increase);
    // The values of a cloud colour of that name for the condition and colour
    // space, from the first registered cloud library that has them.
    bool cloudColorValues(const QString& colorName, Ombrel::EFilter filter, Ombrel::EColorSpace space,
                          QVector<double>& values);
    const Ombrel::ColorLibrary* cloudLibrary(const QString& name);

    void deleteColors();

    // A read of the colours of one name: the lowest and highest id of those
    // colours, once they are created. The data queries then look up only the
    // ids in that range (through the index on the library id, which holds the
    // colour id), instead of going through every colour of the library.
    std::optional<std::pair<int, int>> _colorIdRange;
    // The one row a read of the colours of one name is restricted to.
    std::optional<int> _colorRow;

    // The index in _colors of the last colour colorFor() found.
    std::size_t _lastColor = 0;

    std::optional<QList<QString>> _cloudLibraryNames;
    // Loaded cloud libraries by name; null for one that could not be read.
    std::map<QString, std::unique_ptr<Ombrel::ColorLibrary>> _cloudLibraries;
};
