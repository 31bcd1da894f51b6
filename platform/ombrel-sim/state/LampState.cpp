/*
 * Holds two sets of compensation tables, the stored ones and those in force, and answers which
 * channel and gain words they compensate. Resetting and loading make both sets equal, and a
 * dropped connection copies the stored set over the other. Saving writes the stored set, while the
 * session summary and the compensation check read the set in force. Both sets are flat lists in
 * the order that tableIndex() computes, and the saved list keeps that order.
 */
#include "LampState.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(LampState)

namespace {

const QString Temperature = QStringLiteral("temperature");
const QString Uncompensable = QStringLiteral("uncompensableDrift");
const QString RefuseReadOuts = QStringLiteral("refuseReadOuts");
const QString ShortReadOuts = QStringLiteral("shortReadOuts");
const QString Tables = QStringLiteral("tables");
const QString Rows = QStringLiteral("rows");
const QString Indices = QStringLiteral("indices");
const QString Seconds = QStringLiteral("seconds");

// The position in these two lists is part of the table index, so reordering them would give the
// tables of an existing saved state other channels or gains.
const char* const Channels[] = {"POL", "UVX", "M1"};
const char* const Gains[] = {"HIGH", "LOW"};

QJsonArray numbers(const QVector<float>& values)
{
    QJsonArray list;
    for (const float v : values)
        list.append(static_cast<double>(v));
    return list;
}

// `count` finite numbers, or false.
bool readNumbers(const QJsonValue& value, int count, QVector<float>* values)
{
    // Anything but a list of exactly `count` entries is refused before `values` is touched. A bad
    // entry further on leaves `values` partly filled, so load() reads into tables of its own.
    const QJsonArray list = value.toArray();
    if (!value.isArray() || list.size() != count)
        return false;
    values->clear();
    for (const QJsonValue& entry : list) {
        if (!entry.isDouble() || !std::isfinite(entry.toDouble()))
            return false;
        values->append(static_cast<float>(entry.toDouble()));
    }
    return true;
}

} // namespace

// A new table has every ratio at 1, which isUnity() takes as not loaded.
LampState::Table::Table()
    : rows(RowCount, QVector<float>(ValueCount, 1.0f))
    , indices(RowCount, 0.0f)
{
}

// Looks at the ratios alone and compares them exactly: a table with only its time or index values
// set still counts as unity, while a single ratio of 1.001 makes it loaded.
bool LampState::Table::isUnity() const
{
    for (const QVector<float>& row : rows) {
        for (const float v : row) {
            if (v != 1.0f)
                return false;
        }
    }
    return true;
}

bool LampState::Table::operator==(const Table& other) const
{
    return rows == other.rows && indices == other.indices && seconds == other.seconds;
}

void LampState::reset()
{
    temperature = DefaultTemperature;
    uncompensableDrift = false;
    refuseReadOuts = false;
    shortReadOuts = false;
    stored = QVector<Table>(TableCount);
    inForce = stored;
    readOuts = 0;
    lastReadOut.clear();
}

void LampState::disconnected()
{
    inForce = stored;
    readOuts = 0;
    lastReadOut.clear();
}

QJsonValue LampState::session() const
{
    // The tables in force, each as its time and the sum of its values.
    QJsonArray tables;
    // The sum is a short digest, not a full comparison: a factory table gives 0 seconds and 25 ×
    // 31 = 775, and two changes that cancel out leave the sum as it was.
    for (const Table& table : inForce) {
        double sum = 0.0;
        for (const QVector<float>& row : table.rows) {
            for (float value : row)
                sum += value;
        }
        for (float value : table.indices)
            sum += value;
        tables.append(QJsonArray{table.seconds, sum});
    }
    return QJsonObject{{QStringLiteral("inForce"), tables}, {QStringLiteral("readOuts"), readOuts}};
}

QJsonValue LampState::save() const
{
    QJsonObject json{{Temperature, temperature},
                     {Uncompensable, uncompensableDrift},
                     {RefuseReadOuts, refuseReadOuts},
                     {ShortReadOuts, shortReadOuts}};
    // The factory tables (unity, no time or index values) are not written out.
    if (stored != QVector<Table>(TableCount)) {
        QJsonArray tables;
        for (const Table& table : stored) {
            QJsonArray rows;
            for (const QVector<float>& row : table.rows)
                rows.append(numbers(row));
            tables.append(QJsonObject{{Seconds, table.seconds}, {Indices, numbers(table.indices)}, {Rows, rows}});
        }
        json.insert(Tables, tables);
    }
    return json;
}

bool LampState::load(const QJsonValue& value, QString* error)
{
    const QJsonObject json = value.toObject();
    const double degrees = json.value(Temperature).toDouble(DefaultTemperature);
    if (!value.isObject() || !std::isfinite(degrees)) {
        *error = QStringLiteral("not an object with a temperature");
        return false;
    }
    // Starts from factory tables, so a state saved without tables, as save() writes it for
    // unchanged ones, loads back as such.
    QVector<Table> tables(TableCount);
    if (json.contains(Tables)) {
        const QJsonArray list = json.value(Tables).toArray();
        if (list.size() != TableCount) {
            *error = QStringLiteral("not %1 compensation tables").arg(TableCount);
            return false;
        }
        for (int t = 0; t < TableCount; ++t) {
            const QJsonObject entry = list.at(t).toObject();
            const QJsonArray rows = entry.value(Rows).toArray();
            // The row count is checked first, which keeps rows.at(r) in range below; the loop ends
            // at the first row that fails.
            bool ok = rows.size() == RowCount && readNumbers(entry.value(Indices), RowCount, &tables[t].indices);
            for (int r = 0; ok && r < RowCount; ++r)
                ok = readNumbers(rows.at(r), ValueCount, &tables[t].rows[r]);
            if (!ok) {
                *error = QStringLiteral("compensation table %1 is not 25 rows of 31 numbers").arg(t + 1);
                return false;
            }
            tables[t].seconds = entry.value(Seconds).toInt();
        }
    }
    // Members change only from here on, so a refused state leaves the present one as it was.
    temperature = degrees;
    uncompensableDrift = json.value(Uncompensable).toBool();
    refuseReadOuts = json.value(RefuseReadOuts).toBool();
    shortReadOuts = json.value(ShortReadOuts).toBool();
    stored = tables;
    inForce = tables;
    readOuts = 0;
    lastReadOut.clear();
    return true;
}

int LampState::tableIndex(const QString& channelWord, const QString& gainWord, int number)
{
    int channel = -1;
    for (int c = 0; c < 3; ++c) {
        if (channelWord.compare(QLatin1String(Channels[c]), Qt::CaseInsensitive) == 0)
            channel = c;
    }
    int gain = -1;
    for (int g = 0; g < 2; ++g) {
        if (gainWord.compare(QLatin1String(Gains[g]), Qt::CaseInsensitive) == 0)
            gain = g;
    }
    if (channel < 0 || gain < 0 || (number != 3 && number != 4))
        return -1;
    // Four tables per channel, two per gain: "POL", "HIGH", 3 gives 0, and "M1", "LOW", 4 gives 2
    // * 4 + 1 * 2 + 1 = 11.
    return channel * 4 + gain * 2 + (number - 3);
}

// The way back from tableIndex(), for an index of 0 to 11; a -1 must be sorted out before. Index
// 11 gives 11 / 4 = 2, "M1".
QString LampState::channelWord(int index)
{
    return QLatin1String(Channels[index / 4]);
}

QString LampState::gainWord(int index)
{
    // Index 11 gives 11 / 2 = 5 and 5 % 2 = 1, "LOW".
    return QLatin1String(Gains[(index / 2) % 2]);
}

int LampState::tableNumber(int index)
{
    return 3 + index % 2;
}

bool LampState::compensates(const QString& channelWord, const QString& gain) const
{
    auto loaded = [&](const char* gainWord) {
        for (int number : {3, 4}) {
            const int index = tableIndex(channelWord, QLatin1String(gainWord), number);
            // An unknown channel word has index -1 and so counts as not compensated. The tables in
            // force decide, so rows that are not stored yet count too.
            if (index < 0 || inForce.at(index).isUnity())
                return false;
        }
        return true;
    };
    if (gain.compare(QLatin1String("HIGH"), Qt::CaseInsensitive) == 0)
        return loaded("HIGH");
    if (gain.compare(QLatin1String("LOW"), Qt::CaseInsensitive) == 0)
        return loaded("LOW");
    return loaded("HIGH") && loaded("LOW");
}

} // namespace OmbrelSim
