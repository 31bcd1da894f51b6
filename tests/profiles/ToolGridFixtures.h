#pragma once

#include "SettingsFixtures.h"
#include "Tool.h"
#include "ToolContainerWidget.h"
#include "ToolWidget.h"

#include <QCoreApplication>

namespace ToolGridFixtures {

inline Tool tool(int id, Tool::EToolType type = Tool::E_Basic, const QString& label = QStringLiteral("Press check"))
{
    return Tool(id, type, label, SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(),
                ActiveFunctionsModel(type));
}

// Puts a new tile for `tool` on `position` of the container and shows it.
inline ToolWidget* place(ToolContainerWidget& container, int position, const Tool& tileTool)
{
    auto* tile = new ToolWidget(tileTool, nullptr, false);
    container.AddToolWidget(tile, position);
    tile->show();
    return tile;
}

// The tools of every updateToolSignal of a container, in order.
struct UpdateRecorder
{
    explicit UpdateRecorder(ToolContainerWidget* container)
    {
        QObject::connect(container, &ToolContainerWidget::updateToolSignal,
                         [this](ToolContainerWidget* from, const Tool& before, const Tool& after) {
                             senders << from;
                             befores << before;
                             afters << after;
                         });
    }
    int count() const { return afters.size(); }
    QList<ToolContainerWidget*> senders;
    QList<Tool> befores;
    QList<Tool> afters;
};

// Runs the deletions handed to deleteLater.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ToolGridFixtures
