#pragma once

#include "ColorSettingsItemModel.h"
#include "ColorSettingsModel.h"
#include "FunctionSettingsItemModel.h"
#include "FunctionSettingsModel.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMap>
#include <QSet>
#include <QVariant>
#include <QWidget>

namespace SettingsFixtures {

// A complete set of colour settings, every value one the form offers.
inline ColorSettingsModel colorSettings()
{
    ColorSettingsModel settings;
    ColorSettingsItemModel writer(nullptr, &settings);
    const QMap<int, QVariant> values = {
        {1, "M2"}, {2, "DE94"}, {3, "M2"}, {4, "T"}, {5, "D65/10"}, {6, true}, {7, false}, {8, true}, {9, 4},
        {10, true}, {11, "INDIVIDUAL"}, {13, "1"}, {14, 1.5}, {15, 1.25}, {16, 0.75}, {17, 2.0}, {18, 1.0},
        {19, 0.5}, {20, 2.0}, {21, 1.0}, {22, "Y"}, {23, "M"}, {24, "C"}, {25, "B"}, {26, "MINUSPAPER"},
        {27, "ABSOLUTE"}, {28, "MINUSPAPER"}, {29, "ABSOLUTE"}, {30, "MINUSPAPER"}, {31, "ABSOLUTE"},
        {32, "MINUSPAPER"}, {33, "ABSOLUTE"}, {34, "MINUSPAPER"}, {52, "ABSOLUTE"}, {53, "MINUSPAPER"},
        {37, false}, {38, 2}, {39, 1.5}, {40, 2.5}, {41, 3.5}, {42, 4.5}, {43, 5.5}, {44, 6.5}, {45, 7.5},
        {46, 0.15}};
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        writer.setData(writer.index(0, value.key()), value.value());
    return settings;
}

// A complete set of function settings, every value one the form offers.
inline FunctionSettingsModel functionSettings()
{
    FunctionSettingsModel settings;
    FunctionSettingsItemModel writer(nullptr, &settings);
    const QMap<int, QVariant> values = {
        {1, "UNCOATED"}, {2, "20"}, {3, 1.5}, {4, 2.15}, {5, 1.15}, {6, 3.0}, {7, 1.75}, {8, "BRUNNER"},
        {9, true}, {10, false}, {11, 40}, {12, 60}, {13, 80}, {14, "D50/2"}, {15, "A/10"}, {16, "F11/2"},
        {17, 1}, {18, 2}, {19, "CMYK+SPOT"}, {20, 0}, {21, 70}, {22, 45}, {23, 20}, {24, true}, {25, true},
        {26, 0.08}, {27, 1.3}, {28, 0}, {29, 3}, {30, 10}, {31, 0}, {32, 7}, {33, 1}, {34, 1}, {35, 1},
        {38, "MURRAY-DAVIES"}, {39, "SCTV"}, {40, "MURRAY-DAVIES"}, {41, "YULE-NIELSEN"}, {42, "MURRAY-DAVIES"},
        {43, 1}, {44, 1}, {45, 1}};
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        writer.setData(writer.index(0, value.key()), value.value());
    return settings;
}

// Every value of a set of settings, one "column=value" a line, in column
// order: two sets compare setting by setting, a difference naming its column.
template <typename ItemModel, typename Settings>
QStringList settingLines(const Settings& settings)
{
    Settings copy(settings);
    ItemModel reader(nullptr, &copy);
    QStringList lines;
    for (int column = 0; column < reader.columnCount(); ++column)
        lines << QString::number(column) + QLatin1Char('=') + reader.data(reader.index(0, column)).toString();
    return lines;
}

inline QStringList settingLines(const ColorSettingsModel& settings)
{
    return settingLines<ColorSettingsItemModel>(settings);
}

inline QStringList settingLines(const FunctionSettingsModel& settings)
{
    return settingLines<FunctionSettingsItemModel>(settings);
}

// What every editing widget of a form shows, by object name: for a combo box
// its entries' data and the current entry, for a button its check state, for
// a spin box its text.
inline QMap<QString, QString> widgetState(const QWidget& form)
{
    QMap<QString, QString> state;
    for (const QComboBox* combo : form.findChildren<QComboBox*>()) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i) + QLatin1Char('=') + combo->itemData(i).toString();
        state.insert(combo->objectName(), QString::number(combo->currentIndex()) + QLatin1Char('|') + entries.join(QLatin1Char(',')));
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>())
        state.insert(button->objectName(), button->isChecked() ? QStringLiteral("on") : QStringLiteral("off"));
    for (const QAbstractSpinBox* spin : form.findChildren<QAbstractSpinBox*>())
        state.insert(spin->objectName(), spin->text());
    return state;
}

// Combo boxes that hold an item data twice.
inline QStringList doubledEntries(const QWidget& form)
{
    QStringList doubled;
    for (const QComboBox* combo : form.findChildren<QComboBox*>()) {
        QSet<QString> seen;
        for (int i = 0; i < combo->count(); ++i) {
            const QString data = combo->itemData(i).toString();
            if (seen.contains(data))
                doubled << combo->objectName();
            seen.insert(data);
        }
    }
    return doubled;
}

} // namespace SettingsFixtures
