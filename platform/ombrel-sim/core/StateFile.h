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
    // Uses only the C library to write, so that it works while the process
    // ends and the Qt library is being taken down.
    bool write(const QJsonObject& json) const;

private:
    QString m_path;
    std::string m_nativePath;
    std::string m_folder;
};

} // namespace OmbrelSim
