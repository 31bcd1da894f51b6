#pragma once

// Settings models and tools with distinctive values for the settings-row,
// tool and profile tests, and their comparison field by field.

#include "ActiveFunctionsModel.h"
#include "SettingsRowColumns.h"
#include "Tool.h"

#include <QtTest>

namespace SettingsContent {

// Every setting field set to a value of its own, away from the model's
// defaults: texts with quotes, a slash and a non-ASCII letter, toggled truth
// values, numbers that differ per column and per seed.
template <class Model>
inline Model distinctive(const QVector<SettingsColumn<Model>>& columns, int seed)
{
    Model model;
    for (const auto& column : columns) {
        const QVariant current = column.get(model);
        const int n = seed * 100 + column.position;
        switch (current.userType()) {
        case QMetaType::Bool:
            column.set(model, seed % 2 ? !current.toBool() : current.toBool());
            break;
        case QMetaType::Int:
            column.set(model, n);
            break;
        case QMetaType::Double:
            column.set(model, n + 0.25);
            break;
        default:
            column.set(model, QStringLiteral("%1 \"D50/2\" 'é' %2").arg(column.name).arg(seed));
            break;
        }
    }
    return model;
}

template <class Model>
inline void compareEveryField(const QVector<SettingsColumn<Model>>& columns, const Model& actual, const Model& expected)
{
    for (const auto& column : columns) {
        if (column.get(actual) != column.get(expected))
            QFAIL(qPrintable(QStringLiteral("%1: %2 != %3")
                                 .arg(column.name, column.get(actual).toString(), column.get(expected).toString())));
    }
    QVERIFY(actual == expected);
}

// A tool with a few settings away from the defaults.
inline Tool makeTool(Tool::EToolType type, const QString& label, int seed)
{
    ColorSettingsModel color;
    color.setCifValue(QStringLiteral("M%1").arg(seed % 4));
    color.setDe2000L(seed + 0.5);
    color.setDensityLchWhiteBase(QStringLiteral("MINUSPAPER"));
    FunctionSettingsModel function;
    function.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
    function.setToneValueCyan(QStringLiteral("cyan %1").arg(seed));
    function.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    ActiveFunctionsModel active(type);
    active.setActiveSetting(seed % 2, Tool::EActiveFunctions(1), Tool::EPatchType(0));
    return Tool(0, type, label, color, function, active);
}

inline void compareTools(const Tool& actual, const Tool& expected)
{
    QCOMPARE(actual.getToolType(), expected.getToolType());
    QCOMPARE(actual.getLabel(), expected.getLabel());
    QVERIFY(actual.getColorSettings() == expected.getColorSettings());
    QVERIFY(actual.getFunctionSettings() == expected.getFunctionSettings());
    QCOMPARE(actual.getActiveFunctions().getActiveSettings(), expected.getActiveFunctions().getActiveSettings());
}

} // namespace SettingsContent
