#pragma once

#include <QString>
#include <QStringList>

namespace OmbrelSim {

// One command as the instrument received it, split into the command key that
// selected its handler and the arguments that follow it. Command words match
// in any letter case; the arguments are kept exactly as sent.
class Request
{
public:
    enum class Channel {
        Text,    // Execute
        Binary,  // ExecuteBinary, plain frame
        Service, // ExecuteBinary, enciphered service frame
    };

    Request() = default;
    Request(Channel channel, const QString& line, const QString& key, int argumentStart);

    Channel channel() const { return m_channel; }
    // The whole command line as received.
    const QString& line() const { return m_line; }
    // The command key of the handler, in its canonical upper-case form
    // ("LIBRARY SET NAME").
    const QString& key() const { return m_key; }
    // The first word of the line in upper case ("MEAS" for "meas get readposition"),
    // the word that heads a binary reply.
    QString firstWord() const { return firstWordOf(m_line); }
    static QString firstWordOf(const QString& line);

    // Everything after the command key and the one blank that separates them, exact.
    const QString& argumentText() const { return m_argumentText; }
    // The argument text split at blanks (runs of blanks count as one).
    const QStringList& arguments() const { return m_arguments; }
    int argumentCount() const { return m_arguments.size(); }
    bool hasArguments() const { return !m_arguments.isEmpty(); }
    // Argument i, exact; empty when there is none.
    QString argument(int i) const;
    // Argument i with its "\uXXXX" escapes decoded: a name as the sender meant it.
    QString name(int i) const;
    // The whole argument text decoded (a name or path given as the only argument).
    QString nameText() const;
    // Argument i as a decimal number; false when absent or not a number.
    bool intArgument(int i, qint64* value) const;
    bool doubleArgument(int i, double* value) const;

private:
    Channel m_channel = Channel::Text;
    QString m_line;
    QString m_key;
    QString m_argumentText;
    QStringList m_arguments;
};

} // namespace OmbrelSim
