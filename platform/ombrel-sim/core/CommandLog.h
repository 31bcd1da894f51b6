#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The commands the instrument received, most recent last, for tests to assert
// against. Bounded, so that a long session does not grow without limit.
class CommandLog
{
public:
    static constexpr int Capacity = 20000;

    void append(const QString& line);
    void clear();
    const QStringList& lines() const { return m_lines; }
    // The lines joined by line feeds, as UTF-8.
    QByteArray text() const;

private:
    QStringList m_lines;
};

} // namespace OmbrelSim
