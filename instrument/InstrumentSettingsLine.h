#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// The command lines of the instrument's settings models: a get line is the get
// prefix followed by a key (every key begins with a blank), a set line the set
// prefix, the key, one blank and the argument. Arguments go onto the command
// line as they are, so every one is built here from a checked value: a word of
// the setting's vocabulary, a whole number, a flag or a number in hundredths.
// Whatever fails its check builds no line.
class InstrumentSettingsLine
{
public:
    // Whether the driver reports a connected instrument.
    static bool connected();
    // Sends a whole line; false when the instrument clearly refused it (an
    // answer that does not read may come from a line carried out: the
    // read-back of the write tells).
    static bool send(const QString& line);
    // Whether a value read back is the value sent: the same word (any letter
    // case) or the same number.
    static bool sameValue(const QString& sent, const QString& read);
    // Sends a get line (with failure logging); the reply. When the instrument
    // does not answer, or its reply is no text (ReplyReader: control bytes,
    // bytes that are not UTF-8) also when asked again (ReplyReader::askToRead),
    // the reply is empty and the line goes to
    // `failed` unless that already names an earlier one: a whole read reports
    // its first unanswered line.
    static QString get(const QString& line, QString* failed);

    static QString getLine(const QString& prefix, const QString& key) { return prefix + key; }
    static QString setLine(const QString& prefix, const QString& key, const QString& argument)
    {
        return prefix + key + QLatin1Char(' ') + argument;
    }

    // Hundredths as the instrument holds them, shown as a decimal text with six
    // significant digits ("115" -> "1.15"); "0" for a reply that is no number.
    static QString fromHundredths(const QString& reply);
    // A finite number of ordinary size as hundredths, rounded half up
    // ("1.15" -> "115"); false for anything else.
    static bool toHundredths(const QVariant& value, QString* argument);
    // The value read as a number (a number type, or a decimal text).
    static bool number(const QVariant& value, double* result);

    // The vocabulary word the value names, compared without regard to letter
    // case; the argument takes the vocabulary's own spelling.
    static bool word(const QVariant& value, const QStringList& words, QString* argument);
    // A whole number (a number type or a decimal text) in low..high.
    static bool integer(const QVariant& value, int low, int high, int* result);
    static bool integer(const QVariant& value, int low, int high, QString* argument);
    // A flag as the instrument takes it, "1" or "0": from a bool, the numbers 1
    // and 0, or the texts "true", "false", "1", "0" (any letter case).
    static bool flag(const QVariant& value, QString* argument);
    // The bool meaning of a value: a non-zero number, true, or a text other than
    // an empty one, "0" and "false" (any letter case).
    static bool isOn(const QVariant& value);
    // Between the instrument's flag and the text form of a bool, both ways:
    // "1" <-> "true", "0" <-> "false"; anything else gives `otherwise`.
    static QString flipBoolText(const QVariant& value, const QString& otherwise);

    // The illuminant/observer pairs the instrument knows ("A/2" ... "F12/10").
    static const QStringList& illuminantObserverWords();
    // The pair the value names, in the instrument's spelling: compared without
    // regard to letter case, a degree sign after the observer ignored ("d50/2°"
    // is "D50/2"). False for every other text, which then goes nowhere.
    static bool illuminantObserver(const QVariant& value, QString* argument);
};
