#pragma once

#include "ColorSettingsModel.h"
#include "FunctionSettingsModel.h"

#include <QMap>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <type_traits>

// One setting column of a settings row: its name, its fixed position in the
// table, and how the model's field goes into and comes out of it.
template <class Model>
struct SettingsColumn
{
    QString name;
    int position;
    std::function<QVariant(const Model&)> get;
    std::function<void(Model&, const QVariant&)> set;
};

namespace SettingsColumnForm {

// Stored forms: texts unchanged, truth values as 0/1, numbers as numbers
// (single-precision fields widened to double), enumerators as their integer.
template <class T>
QVariant stored(const T& value)
{
    if constexpr (std::is_enum_v<T>)
        return QVariant(int(value));
    else if constexpr (std::is_same_v<T, float>)
        return QVariant(double(value));
    else
        return QVariant(value);
}

// Read forms: a NULL or a text that is no number reads as the empty value of
// the kind; an enumerator is taken from its integer without a range check.
template <class T>
T read(const QVariant& value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(value.toInt());
    else if constexpr (std::is_same_v<T, bool>)
        return value.toBool();
    else if constexpr (std::is_same_v<T, int>)
        return value.toInt();
    else if constexpr (std::is_same_v<T, float>)
        return float(value.toDouble());
    else if constexpr (std::is_same_v<T, double>)
        return value.toDouble();
    else
        return value.toString();
}

} // namespace SettingsColumnForm

template <class Model, class R, class A>
SettingsColumn<Model> settingsColumn(const char* name, int position, R (Model::*get)() const, void (Model::*set)(A))
{
    using T = std::decay_t<A>;
    return SettingsColumn<Model>{QString::fromLatin1(name), position,
                                 [get](const Model& m) { return SettingsColumnForm::stored<T>((m.*get)()); },
                                 [set](Model& m, const QVariant& v) { (m.*set)(SettingsColumnForm::read<T>(v)); }};
}

// The layouts of the two settings tables, color_settings and function_settings:
// every setting column once, with its position, which the user-profile editor's
// forms bind by number. Inserts, updates, reads and the copies of default quick
// tools are all built from these lists, so every operation moves every setting.
// Each table also has an `id` (position 0) and the two owner columns `tool_id`
// and `user_profile_user_id` (35/36 and 36/37), which are not settings.
namespace SettingsRowColumns {

extern const QString ColorSettingsTable;     // "color_settings"
extern const QString FunctionSettingsTable;  // "function_settings"
extern const QString ToolOwner;              // "tool_id"
extern const QString UserProfileOwner;       // "user_profile_user_id"

const QVector<SettingsColumn<ColorSettingsModel>>& color();
const QVector<SettingsColumn<FunctionSettingsModel>>& function();

template <class Model>
QStringList names(const QVector<SettingsColumn<Model>>& columns)
{
    QStringList result;
    for (const auto& column : columns)
        result.append(column.name);
    return result;
}

// "a = :a, b = :b, ..." for an UPDATE.
template <class Model>
QString assignments(const QVector<SettingsColumn<Model>>& columns)
{
    QStringList parts;
    for (const auto& column : columns)
        parts.append(column.name + QStringLiteral(" = :") + column.name);
    return parts.join(QStringLiteral(", "));
}

// Column name -> stored value of every setting.
template <class Model>
QMap<QString, QVariant> values(const QVector<SettingsColumn<Model>>& columns, const Model& model)
{
    QMap<QString, QVariant> result;
    for (const auto& column : columns)
        result.insert(column.name, column.get(model));
    return result;
}

// Binds ":<column>" for every setting of a prepared statement.
template <class Model>
void bind(QSqlQuery& query, const QVector<SettingsColumn<Model>>& columns, const Model& model)
{
    for (const auto& column : columns)
        query.bindValue(QLatin1Char(':') + column.name, column.get(model));
}

// Sets every field from the current row of a query that selected the columns
// first, in the order of the list (as names() gives them).
template <class Model>
void read(const QSqlQuery& query, const QVector<SettingsColumn<Model>>& columns, Model& model)
{
    for (int i = 0; i < columns.size(); ++i)
        columns.at(i).set(model, query.value(i));
}

} // namespace SettingsRowColumns
