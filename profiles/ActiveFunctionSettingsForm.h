#pragma once

#include "Tool.h"

#include <QMap>
#include <QVector>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;

// The grid of a tool's active measurement functions: one row per function
// that the tool's type allows, with a check box per patch type (Solid, Tint,
// Overprint, Gray Balance, Paper) for the job tools and Auto Patch, and a
// single check box for the other tools. At most ten boxes of a column can be
// ticked: a column with ten disables its unticked boxes. It knows nothing of
// tools: the configuration dialog sets and reads the boxes.
class ActiveFunctionSettingsForm : public QWidget
{
    Q_OBJECT

public:
    // Ticked boxes a column may hold.
    static constexpr int ColumnLimit = 10;

    explicit ActiveFunctionSettingsForm(QWidget* parent = nullptr);

    // Builds the grid for the type; called once, on a new form.
    void SetToolType(Tool::EToolType type);
    Tool::EToolType toolType() const { return _toolType; }
    // The boxes under ActiveFunctionsModel::Index of their function and patch type.
    const QMap<int, QCheckBox*>& CheckBoxes() const { return _checkBoxes; }
    // The count label of each box column, in column order.
    const QVector<QLabel*>& countLabels() const { return _countLabels; }

public slots:
    // Recounts the columns, enables or disables the boxes and rewrites the
    // count labels; the argument is not used.
    void stateChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _isJobTool(Tool::EToolType type) const;
    bool _isAutoPatchTool(Tool::EToolType type) const;
    bool _columnMode() const { return _isJobTool(_toolType) || _isAutoPatchTool(_toolType); }
    void _AddCheckBox(QCheckBox* box, Tool::EActiveFunctions function, Tool::EPatchType patchType);
    // Whether the function gets a row for the tool type, given its table mask.
    bool _hasRow(quint64 mask) const;

    QGridLayout* _grid;
    QMap<int, QCheckBox*> _checkBoxes;
    QVector<QLabel*> _countLabels;
    Tool::EToolType _toolType = Tool::E_NoTool;
};
