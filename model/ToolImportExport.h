#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class Tool;

namespace Ombrel {

// Reading tools from, and storing imported tools into, a tool store.
class ToolImportExport
{
public:
    // Reads the tools of the named store (a tool file's path) keyed by
    // position, with the store's other values by key.
    virtual bool DidGetTools(QString& name, QMap<int, Tool>& tools, QMap<QString, QVariant>& values) = 0;
    // Stores the tools in the tool box, from its next free position on.
    virtual bool DidSetTools(QMap<int, Tool>& tools) = 0;

protected:
    ~ToolImportExport() = default;
};

} // namespace Ombrel

Q_DECLARE_INTERFACE(Ombrel::ToolImportExport, "Ombrel::ToolImportExport")
