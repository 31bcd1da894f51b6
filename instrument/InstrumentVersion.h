#pragma once

#include "ReplyReader.h"

#include <QString>
#include <QVector>

#include <optional>

// The instrument's answer to "Version Get" read as its firmware version: the
// one reading of that reply, wherever it is asked. A reply is a version when
// it is readable text of at least four words (runs of white space between
// them, none before the first or after the last), the last of which is the
// dotted version: three or more groups of 1 to 9 digits, separated by ".",
// at most 32 characters. Anything else is no version: nothing is recorded,
// compared or decided from it.
class InstrumentVersion
{
public:
    // Sends "Version Get" and reads the reply.
    static std::optional<InstrumentVersion> ask();
    // The version an answer is (nothing when it was not answered or is no version).
    static std::optional<InstrumentVersion> read(const ReplyReader::Answer& answer);
    static std::optional<InstrumentVersion> parse(const QString& reply);
    // Whether the text is a dotted version number alone ("4.2.7105"), as
    // "Param Get Firmware" answers it.
    static bool isDottedNumber(const QString& text);

    // The whole reply, as the instrument gave it.
    const QString& reply() const { return m_reply; }
    // The dotted version, as the instrument wrote it ("4.2.7105").
    const QString& number() const { return m_number; }
    // The version's groups as numbers, first group first.
    const QVector<qint64>& segments() const { return m_segments; }

private:
    QString m_reply;
    QString m_number;
    QVector<qint64> m_segments;
};
