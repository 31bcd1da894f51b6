#pragma once

#include <QByteArray>
#include <QString>

#include <deque>

namespace OmbrelSim {

// The commands the instrument received, most recent last, for tests to assert
// against. Bounded, so that a long session does not grow without limit.
//
// When the environment variable OMBREL_SIM_LOG names a file, every line is also
// appended to it (for whole-program runs, whose log a test reads afterwards).
// The file is created with mode 0600; a symbolic link there is not followed
// and nothing is written.
class CommandLog
{
public:
    static constexpr size_t Capacity = 20000;

    CommandLog();

    // Keeps the line, a security password in it masked (masked()).
    void append(const QString& line);
    void clear();
    // The last line's command changed what the instrument holds (a
    // selection included).
    void markChanged();
    // The last line's command gave the reply (bytes and error code) of the
    // command carried out before it: a stale reply would be its own.
    void markRepeated();
    // The lines joined by line feeds, as UTF-8.
    QByteArray text() const;
    // For each line a digit, as far as the simulator traced it: 1 where its
    // command changed what the instrument holds, plus 2 where it gave the
    // reply of the command carried out before it; 0 for neither.
    QByteArray changes() const;

    // The line with the digits of a security password replaced by "*": the
    // password reaches neither the log nor its file.
    static QString masked(const QString& line);

private:
    std::deque<QString> m_lines;
    std::deque<char> m_changed;
    QByteArray m_filePath;
};

} // namespace OmbrelSim
