#include "CommandChannel.h"

#include "InstrumentLog.h"
#include "Spectro.h"

#include <QDebug>

#include <vector>

bool CommandChannel::isConnected()
{
    return spectro.IsConnected && spectro.IsConnected();
}

QString CommandChannel::serialNumber()
{
    const char* serial = spectro.GetSerialNum ? spectro.GetSerialNum() : nullptr;
    if (!serial)
        return QString();
    const QByteArray bytes(serial, static_cast<int>(qstrnlen(serial, MaximumSerialLength + 1)));
    if (bytes.size() > MaximumSerialLength) {
        qCWarning(lcInstrument) << "The driver's serial number is longer than" << MaximumSerialLength << "characters";
        return QString();
    }
    for (const char c : bytes) {
        if (c < 0x21 || c > 0x7E) {
            qCWarning(lcInstrument) << "The driver's serial number holds a character that is not printable ASCII";
            return QString();
        }
    }
    return QString::fromLatin1(bytes);
}

CommandChannel::TextReply CommandChannel::execute(const QString& line, bool log)
{
    const QByteArray bytes = line.toLatin1();
    const char* reply = spectro.Execute ? spectro.Execute(bytes.constData()) : nullptr;
    TextReply result;
    result.text = reply ? QString::fromUtf8(reply) : QString();

    // The error code is read once, right after the command it belongs to.
    int errorCode = 0;
    if (result.text.isEmpty())
        errorCode = spectro.Execute && spectro.GetLastErrorCode ? spectro.GetLastErrorCode() : -1;
    result.answered = errorCode == 0;
    result.code = errorCode;
    if (errorCode != 0) {
        const char* driverText = spectro.GetLastErrorString ? spectro.GetLastErrorString() : nullptr;
        result.error = driverText ? QString::fromUtf8(driverText)
                                  : (spectro.Execute ? QString() : QStringLiteral("Instrument driver not loaded"));
        if (log) {
            qCDebug(lcInstrument).noquote() << line;
            qCDebug(lcInstrument).noquote() << "Last Error String returns: " + result.error;
            qCDebug(lcInstrument).noquote() << "Last Error Code returns: " + QString::number(errorCode);
        }
    }
    return result;
}

long CommandChannel::executeBinary(const QByteArray& frame, QByteArray& reply, long wait, bool log, int capacity)
{
    std::vector<char> buffer(static_cast<size_t>(capacity) + 1);
    int64_t count = spectro.ExecuteBinary
        ? spectro.ExecuteBinary(frame.constData(), frame.size(), wait, buffer.data(), capacity)
        : 0;
    if (count < 0 || count > capacity) {
        // The driver never writes more than the capacity; a count outside it is
        // not a reply that can be trusted.
        qCDebug(lcInstrument).noquote() << QStringLiteral("Binary reply of %1 bytes refused (capacity %2)")
                                  .arg(count)
                                  .arg(capacity);
        count = 0;
    }
    buffer[static_cast<size_t>(count)] = '\0';

    if (count == 0 && log) {
        if (frame.startsWith('|'))
            qCDebug(lcInstrument).noquote() << QStringLiteral("No reply to a service frame of %1 bytes").arg(frame.size());
        else
            qCDebug(lcInstrument).noquote() << QString::fromLatin1(frame.constData());
    }
    reply.clear();
    reply.append(buffer.data(), static_cast<int>(count));
    return static_cast<long>(count);
}

int CommandChannel::lastErrorCode()
{
    return spectro.GetLastErrorCode ? spectro.GetLastErrorCode() : -1;
}
