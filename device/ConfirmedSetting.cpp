#include "ConfirmedSetting.h"

#include "DeviceLog.h"

#include <QStringList>

#include <limits>

namespace {

// The head's settings that the instrument reads back: the scan parameters,
// the UV scan ratios, the compliance switch and the characterisation record
// are numbers; the process mask is one of its words.
const QStringList& numberSettings()
{
    static const QStringList names{
        QStringLiteral("MaxScanRotPerPacket"), QStringLiteral("CalWhiteTimeout"), QStringLiteral("CalTolTemp"),
        QStringLiteral("ScanComTimeout"),      QStringLiteral("uvscanratiolo"),   QStringLiteral("uvscanratiohi"),
        QStringLiteral("uvscanratioM1lo"),     QStringLiteral("uvscanratioM1hi"), QStringLiteral("m0m1compliant"),
        QStringLiteral("LampCharacterization"),
    };
    return names;
}

const QStringList& processMaskWords()
{
    static const QStringList words{QStringLiteral("AUTO"), QStringLiteral("LOWGAIN"), QStringLiteral("HIGHGAIN")};
    return words;
}

bool isProcessMask(const QString& name)
{
    return name.compare(QLatin1String("ProcessMask"), Qt::CaseInsensitive) == 0;
}

bool isNumberSetting(const QString& name)
{
    return numberSettings().contains(name, Qt::CaseInsensitive);
}

// The words of "Param Set <name> <value>"; empty for any other command.
QStringList setWords(const QString& command)
{
    const QStringList words = command.split(QLatin1Char(' '));
    if (words.size() != 4 || words.at(0).compare(QLatin1String("Param"), Qt::CaseInsensitive) != 0
        || words.at(1).compare(QLatin1String("Set"), Qt::CaseInsensitive) != 0)
        return QStringList();
    if (!isProcessMask(words.at(2)) && !isNumberSetting(words.at(2)))
        return QStringList();
    return words;
}

// Whether the read-back answer holds the value sent; nothing when it gives no value.
std::optional<bool> holds(const ReplyReader::Answer& answer, const QString& name, const QString& sent)
{
    if (isProcessMask(name)) {
        const std::optional<QString> word = answer.word(processMaskWords());
        if (!word)
            return std::nullopt;
        return word->compare(sent, Qt::CaseInsensitive) == 0;
    }
    constexpr qint64 low = std::numeric_limits<qint64>::min();
    constexpr qint64 high = std::numeric_limits<qint64>::max();
    const std::optional<qint64> held = answer.integer(low, high);
    if (!held)
        return std::nullopt;
    return ReplyReader::integer(sent, low, high) == held;
}

} // namespace

QString ConfirmedSetting::readOf(const QString& command)
{
    QStringList words = setWords(command);
    if (words.isEmpty())
        return QString();
    // "Set" as the command spells it: "SET", "Set" or "set".
    const QString set = words.at(1);
    words[1] = set == set.toUpper() ? QStringLiteral("GET") : set == set.toLower() ? QStringLiteral("get")
                                                                                   : QStringLiteral("Get");
    words.removeLast();
    return words.join(QLatin1Char(' '));
}

ConfirmedSetting::Result ConfirmedSetting::set(const QString& command, ReplyReader::Channel channel, long wait)
{
    if (!ReplyReader::ask(command, channel, wait).confirms()) {
        qCWarning(lcDevice).noquote() << "The instrument did not confirm" << command.section(QLatin1Char(' '), 0, 2);
        return Result::Unconfirmed;
    }
    const QString read = readOf(command);
    if (read.isEmpty())
        return Result::Done;
    // Read twice: a read of another moment (the value as an earlier step of
    // the run left it, or as this one would have) reads as a value of the
    // setting too, and one such reply must not decide.
    const QStringList words = setWords(command);
    const std::optional<bool> held = holds(ReplyReader::ask(read, channel, wait), words.at(2), words.at(3));
    const std::optional<bool> again =
        held ? holds(ReplyReader::ask(read, channel, wait), words.at(2), words.at(3)) : std::nullopt;
    if (held == true && again == true)
        return Result::Done;
    if (held == false && again == false) {
        qCWarning(lcDevice).noquote() << "The instrument confirmed" << command.section(QLatin1Char(' '), 0, 2)
                                      << "but read back holds another value";
        return Result::NotShown;
    }
    qCWarning(lcDevice).noquote() << "The instrument confirmed" << command.section(QLatin1Char(' '), 0, 2)
                                  << "but its read-back gave no value, or two reads of it disagree";
    return Result::Unread;
}
