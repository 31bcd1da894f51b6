#pragma once

// Every item of the program's local database, each as one text that holds
// all its rows: a library with its colours, their data, tolerances and
// recipes; a template with its patches and configuration; a user profile
// with its settings and tools. Two reads compare item by item, whatever the
// row ids the database gave: ids and the keys that point at the item's own
// rows are left out, and a row that points at one of the item's colour
// specifications names it by its place among them.
//
// The tree of items is the database's own: a table without a foreign key
// holds items (keyed "<table>/<name>", or "<table>" whole when it has no
// names), a table with one holds parts of the row it points at.

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

namespace LocalDatabaseItems {

// Item key -> its rows as text.
using Items = QMap<QString, QString>;
// A value as text, given its table and column: values kept in a form that
// differs at every write (an enciphered password) compare as what they hold.
using ValueText = std::function<QString(const QString& table, const QString& column, const QVariant& value)>;

namespace Detail {

struct Row
{
    qint64 rowid = 0;
    QVariantList values;
    QString parentTable;
    qint64 parent = -1;
};

struct Table
{
    QString name;
    QStringList columns;
    QStringList foreignColumns;
    QStringList parentTables;
    QVector<Row> rows;
};

inline QStringList column(const QString& statement, int index = 0)
{
    QSqlQuery query;
    QStringList values;
    if (!query.exec(statement))
        return values;
    while (query.next())
        values << query.value(index).toString();
    return values;
}

inline QString text(const QVariant& value)
{
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

class Reader
{
public:
    explicit Reader(ValueText valueText)
        : m_valueText(std::move(valueText))
    {
        for (const QString& name : column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                         "name NOT LIKE 'sqlite_%' ORDER BY name"))) {
            Table table;
            table.name = name;
            table.columns = column(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(name));
            QSqlQuery keys;
            if (keys.exec(QStringLiteral("SELECT \"from\", \"table\" FROM pragma_foreign_key_list('%1')").arg(name))) {
                while (keys.next()) {
                    table.foreignColumns << keys.value(0).toString();
                    table.parentTables << keys.value(1).toString();
                }
            }
            QSqlQuery rows;
            if (rows.exec(QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid").arg(name))) {
                // QSqlQuery::record() builds the record anew at each call.
                const int columns = rows.record().count();
                while (rows.next()) {
                    Row row;
                    row.rowid = rows.value(0).toLongLong();
                    for (int i = 1; i < columns; ++i)
                        row.values << rows.value(i);
                    // A part belongs to the first row it points at.
                    for (int k = 0; k < table.foreignColumns.size() && row.parent < 0; ++k) {
                        const QVariant parent = row.values.value(table.columns.indexOf(table.foreignColumns.at(k)));
                        if (!parent.isNull()) {
                            row.parentTable = table.parentTables.at(k);
                            row.parent = parent.toLongLong();
                        }
                    }
                    table.rows << row;
                }
            }
            m_tables.insert(name, table);
        }
        // The parts of each row, table by table in name order, each table's in row order.
        for (const Table& table : qAsConst(m_tables)) {
            for (int i = 0; i < table.rows.size(); ++i) {
                const Row& row = table.rows.at(i);
                if (row.parent >= 0)
                    m_parts[partsKey(row.parentTable, row.parent)].append({table.name, i});
            }
        }
    }

    Items items()
    {
        Items all;
        QMap<QString, int> seen;
        for (const Table& table : qAsConst(m_tables)) {
            if (!table.foreignColumns.isEmpty()) {
                // Parts whose item is gone.
                for (const Row& row : table.rows) {
                    if (!find(row.parentTable, row.parent))
                        all[QStringLiteral("orphan/") + table.name] += rowText(table, row, {}) + QLatin1Char('\n');
                }
                continue;
            }
            const int nameColumn = table.columns.indexOf(QStringLiteral("name"));
            for (const Row& row : table.rows) {
                if (nameColumn < 0) {
                    all[table.name] += itemText(table, row) + QLatin1Char('\n');
                    continue;
                }
                QString key = table.name + QLatin1Char('/') + text(row.values.value(nameColumn));
                const int n = ++seen[key];
                if (n > 1)
                    key += QStringLiteral("#%1").arg(n);
                all.insert(key, itemText(table, row));
            }
        }
        return all;
    }

private:
    static QString partsKey(const QString& table, qint64 rowid)
    {
        return table + QLatin1Char(':') + QString::number(rowid);
    }

    bool find(const QString& table, qint64 rowid) const
    {
        const auto it = m_tables.constFind(table);
        if (it == m_tables.constEnd())
            return false;
        for (const Row& row : it->rows) {
            if (row.rowid == rowid)
                return true;
        }
        return false;
    }

    static bool isSpecificationTable(const QString& table)
    {
        return table.endsWith(QLatin1String("colorspecification"));
    }

    // The item's row without its name, then its parts.
    QString itemText(const Table& table, const Row& row)
    {
        // The item's colour specifications by their place.
        QMap<qint64, int> specifications;
        for (const auto& part : m_parts.value(partsKey(table.name, row.rowid))) {
            if (isSpecificationTable(part.first))
                specifications.insert(m_tables[part.first].rows.at(part.second).rowid, specifications.size() + 1);
        }
        return rowText(table, row, specifications, true);
    }

    QString rowText(const Table& table, const Row& row, const QMap<qint64, int>& specifications,
                    bool item = false)
    {
        QStringList values;
        for (int i = 0; i < table.columns.size(); ++i) {
            const QString& name = table.columns.at(i);
            if (name == QLatin1String("id") || table.foreignColumns.contains(name)
                || (item && name == QLatin1String("name")))
                continue;
            const QVariant value = row.values.value(i);
            if (name == QLatin1String("color_spec_id") && !isSpecificationTable(table.name) && !value.isNull())
                values << name + QStringLiteral("=spec#")
                              + QString::number(specifications.value(value.toLongLong(), 0));
            else
                values << name + QLatin1Char('=') + (m_valueText ? m_valueText(table.name, name, value) : text(value));
        }
        QString result = values.join(QLatin1Char('|'));
        for (const auto& part : m_parts.value(partsKey(table.name, row.rowid))) {
            const Table& partTable = m_tables[part.first];
            result += QStringLiteral(" {") + part.first + QLatin1Char(' ')
                      + rowText(partTable, partTable.rows.at(part.second), specifications) + QLatin1Char('}');
        }
        return result;
    }

    ValueText m_valueText;
    QMap<QString, Table> m_tables;
    // "<table>:<rowid>" -> its parts: table and index of each row.
    QHash<QString, QVector<QPair<QString, int>>> m_parts;
};

} // namespace Detail

// The items of the database the program has open (the default connection).
inline Items read(const ValueText& valueText = ValueText())
{
    return Detail::Reader(valueText).items();
}

} // namespace LocalDatabaseItems
