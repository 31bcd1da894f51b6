#include "UvScanRatioValue.h"

#include "CharacterisationProcedure.h"
#include "DeviceLog.h"
#include "ReplyReader.h"
#include "ScanRatioSearch.h"

std::optional<int> UvScanRatioValue::read(const QString& parameter)
{
    const QString command = QStringLiteral("Param Get %1").arg(parameter);
    const std::optional<qint64> plain =
        ReplyReader::ask(command, ReplyReader::Channel::Plain).integer(ScanRatioSearch::Lowest, ScanRatioSearch::Highest);
    if (!plain)
        return std::nullopt;
    const std::optional<qint64> framed =
        ReplyReader::ask(command, ReplyReader::Channel::ServiceFrame, CharacterisationProcedure::ReplyWaitMs)
            .integer(ScanRatioSearch::Lowest, ScanRatioSearch::Highest);
    if (framed != plain) {
        qCWarning(lcDevice).noquote() << "UV scan ratio" << parameter << "read two ways does not agree";
        return std::nullopt;
    }
    return static_cast<int>(*plain);
}

UvScanRatioValue::WriteBack UvScanRatioValue::writeBack(const QString& parameter, int value)
{
    const QString command = QStringLiteral("Param Set %1 %2").arg(parameter).arg(value);
    const ReplyReader::Answer answer = ReplyReader::ask(command, ReplyReader::Channel::Plain);
    // What the instrument holds decides, confirmed or not: carried out with
    // its reply lost or garbled it holds the value, and a "SUCCESS" of
    // another moment, or for a write not carried out, does not put it there.
    const std::optional<int> held = read(parameter);
    if (held == value) {
        if (!answer.confirms())
            qCWarning(lcDevice) << "UV scan ratio" << parameter << "set back unconfirmed; read back:" << value;
        return WriteBack::Done;
    }
    if ((answer.refusedInWords() || answer.confirms()) && held)
        return WriteBack::NotDone;
    return WriteBack::Unconfirmed;
}
