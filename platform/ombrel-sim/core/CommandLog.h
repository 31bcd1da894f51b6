#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace OmbrelSim {

// The commands the instrument received, most recent last, for tests to assert
// against. Bounded, so that a long session does not grow without limit.
class CommandLog
{
public:
    static constexpr size_t Capacity = 20000;

    void append(const QString& line);
    void clear();
    // The lines joined by line feeds, as UTF-8.
    QByteArray text() const;

private:
    std::deque<QString> m_lines;
};

} // namespace OmbrelSim
