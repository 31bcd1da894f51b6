#pragma once

#include <QJsonObject>
#include <QString>

#include <string>

namespace OmbrelSim {

// The file that keeps the instrument's state between sessions: JSON, replaced
// whole by write-then-rename so that a failed save leaves the previous content.
class StateFile
{
public:
    // OMBREL_SIM_STATE, or "Morvex/Ombrel Simulator/instrument.json" under the
    // user's data folder.
    static QString defaultPath();

    explicit StateFile(const QString& path = defaultPath());

    const QString& path() const { return m_path; }
    bool exists() const;
    // False with a reason when the file is missing, unreadable or not a JSON object.
    bool read(QJsonObject* json, QString* error) const;
    // Through AtomicFileWriter: a temporary beside the file, created exclusively
    // and owner-only, renamed over it. Works while the process ends.
    bool write(const QJsonObject& json) const;

private:
    QString m_path;
    std::string m_nativePath;
    std::string m_folder;
};

} // namespace OmbrelSim
