#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The colour and function settings that a user profile and each of its tools
// hold ("PARAM GET/SET <key>", "TOOL GET/SET PARAM <key>"), with the values
// each one takes: a word of its vocabulary or a whole number in its range.
// Numbers in hundredths (factors, limits) are whole numbers here like every
// other number. The instrument refuses any other value.
class SettingParameters
{
public:
    struct Parameter
    {
        QString key;          // the instrument's spelling ("BestMatchSubstrate")
        QStringList words;    // empty: a whole number in low..high
        int low = 0;
        int high = 0;
        QString defaultValue;
    };

    // The parameter of a key given in any letter case; null when there is none.
    static const Parameter* find(const QString& key);
    // The value as the instrument keeps it (words in upper case, numbers in
    // decimal), or false when the parameter does not take it.
    static bool normalise(const Parameter& parameter, const QString& value, QString* stored);
    // Every parameter with its default value.
    static const QMap<QString, QString>& defaults();
    // The number of the default-tolerance type word (its index), -1 for none.
    static int toleranceTypeNumber(const QString& word);

    static const QString ToleranceTypeKey;

private:
    static const QList<Parameter>& all();
};

} // namespace OmbrelSim
