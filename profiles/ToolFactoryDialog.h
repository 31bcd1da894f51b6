#pragma once

#include "ToolContainerWidget.h"

#include <QDialog>

class ColorSettingsModel;
class CopyToolValidator;
class FunctionSettingsModel;
class ToolWidget;

// The "New Tool" palette: the preset tools a destination accepts as tiles in
// a 4 x 2 grid (a refused preset leaves its square empty). A release on a
// tile closes it with that tile chosen; the caller then moves the tile into
// its own container.
//
// The presets start from the settings the caller passes (the profile's
// defaults); the three process presets G7, PSO and Japan Color add their own
// changes cumulatively, each on top of the one before it.
class ToolFactoryDialog : public QDialog
{
    Q_OBJECT

public:
    // One preset: palette position, tool type, label (translated in this
    // class's context) and the changes it adds to the working copy of the
    // settings (none: the caller's settings unchanged).
    struct Preset
    {
        int position;
        Tool::EToolType type;
        const char* label;
        void (*change)(ColorSettingsModel& color, FunctionSettingsModel& function);
    };
    static const QList<Preset>& presets();

    explicit ToolFactoryDialog(QWidget* parent = nullptr);
    ~ToolFactoryDialog() override;

    // Fills the palette with the presets the validator accepts (all of them
    // without a validator).
    void Initialize(const ColorSettingsModel& colorSettings, const FunctionSettingsModel& functionSettings,
                    CopyToolValidator* validator);
    // The tile under the last release; null when none.
    ToolWidget* SelectedToolWidget() const { return m_selected; }
    ToolContainerWidget& palette() { return m_palette; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ToolContainerWidget m_palette;
    ToolWidget* m_selected = nullptr;
};
