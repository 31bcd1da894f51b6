#include "InstrumentSource.h"

#include "Spectro.h"
#include "Utilities.h"

#include <QDebug>

QString InstrumentSource::Execute(const QString& command, const QString& argument, bool reportError,
                                  QString* errorText)
{
    const QString line = argument.isEmpty() ? command
                                            : QStringLiteral("%1 %2").arg(command, Utilities::wcs2ucn(argument));
    const QByteArray bytes = line.toLatin1();
    const char* reply = spectro.Execute ? spectro.Execute(bytes.constData()) : nullptr;
    const QString result = reply ? QString::fromUtf8(reply) : QString();

    if (reportError && result.isEmpty()) {
        qDebug().noquote() << line;
        const char* driverText = spectro.GetLastErrorString ? spectro.GetLastErrorString() : nullptr;
        const QString error = driverText ? QString::fromUtf8(driverText)
                                         : (spectro.Execute ? QString() : QStringLiteral("Instrument driver not loaded"));
        qDebug().noquote() << "Last Error String returns: " + error;
        if (errorText)
            errorText->append(error);
        qDebug().noquote() << "Last Error Code returns: "
                                  + QString::number(spectro.GetLastErrorCode ? spectro.GetLastErrorCode() : -1);
    }
    return result;
}

long InstrumentSource::ExecuteBinary(const QByteArray& frame, QByteArray& reply, long wait, bool log)
{
    char buffer[BinaryReplyCapacity + 1];
    int64_t count = spectro.ExecuteBinary
        ? spectro.ExecuteBinary(frame.constData(), frame.size(), wait, buffer, BinaryReplyCapacity)
        : 0;
    if (count < 0 || count > BinaryReplyCapacity) {
        // The driver never writes more than the capacity; a count outside it is
        // not a reply that can be trusted.
        qDebug().noquote() << QStringLiteral("Binary reply of %1 bytes refused (capacity %2)")
                                  .arg(count)
                                  .arg(BinaryReplyCapacity);
        count = 0;
    }
    buffer[count] = '\0';

    if (count == 0 && log) {
        if (frame.startsWith('|'))
            qDebug().noquote() << QStringLiteral("No reply to a service frame of %1 bytes").arg(frame.size());
        else
            qDebug().noquote() << QString::fromLatin1(frame.constData());
    }
    reply.clear();
    reply.append(buffer, static_cast<int>(count));
    return static_cast<long>(count);
}
