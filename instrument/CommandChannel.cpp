/*
 * Calls the driver's entry points through the shared `spectro` object, testing each one for null
 * before the call and its result against fixed limits before handing it on. The connection count
 * and the kept serial number change together: connect() and disconnect() move the one and clear
 * the other. A text command is first narrowed to Latin-1 bytes, then sent by the second execute(),
 * which decides from the reply and the driver's error code whether it was answered. Binary frames
 * take their own path, where the returned count decides how much of the buffer is a reply.
 */
#include "CommandChannel.h"

#include "InstrumentLog.h"
#include "Spectro.h"

#include <QDebug>
#include <QVarLengthArray>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Goes up on connecting and on disconnecting, so no two connections share a number: connect,
// disconnect, connect gives 1, 2, 3. ConnectionValue relies on this to drop what it kept.
quint64 connectionCount = 0;

} // namespace

void CommandChannel::forgetSerial()
{
    spectro.keptSerial.clear();
    spectro.serialKept = false;
}

bool CommandChannel::connect()
{
    // Counted before the driver is asked, so even a failed attempt ends whatever was kept for the
    // connection before.
    ++connectionCount;
    forgetSerial();
    if (spectro.SetOption)
        spectro.SetOption("Connection_Method", "USB");
    return spectro.Connect && spectro.Connect();
}

quint64 CommandChannel::connectionNumber()
{
    return connectionCount;
}

void CommandChannel::disconnect()
{
    ++connectionCount;
    forgetSerial();
    if (spectro.Disconnect)
        spectro.Disconnect();
}

bool CommandChannel::isConnected()
{
    return spectro.IsConnected && spectro.IsConnected();
}

QString CommandChannel::printableText(const char* text, int maximum, const char* what)
{
    if (!text)
        return QString();
    // Looks at one byte more than the maximum, so with a maximum of 32 a longer text shows up as
    // 33 bytes and is refused rather than cut. A text without a terminating zero is read no
    // further than that.
    const QByteArray bytes(text, static_cast<int>(qstrnlen(text, static_cast<size_t>(maximum) + 1)));
    if (bytes.size() > maximum) {
        qCWarning(lcInstrument) << "The driver's" << what << "is longer than" << maximum << "characters";
        return QString();
    }
    for (const char c : bytes) {
        // The range starts after the space, 0x20, so a text with a space in it is refused as well.
        // Where char is signed, bytes from 0x80 up are negative and fail the first test.
        if (c < 0x21 || c > 0x7E) {
            qCWarning(lcInstrument) << "The driver's" << what << "holds a character that is not printable ASCII";
            return QString();
        }
    }
    return QString::fromLatin1(bytes);
}

QString CommandChannel::serialNumber()
{
    if (spectro.serialKept)
        return spectro.keptSerial;
    if (!spectro.GetSerialNum)
        return QString();
    spectro.keptSerial = printableText(spectro.GetSerialNum(), MaximumSerialLength, "serial number");
    // The flag is separate from the text because an empty result is kept too: a refused serial
    // number is not asked for again until forgetSerial().
    spectro.serialKept = true;
    return spectro.keptSerial;
}

bool CommandChannel::calibrateStep(const QString& step)
{
    const QByteArray bytes = step.toLatin1();
    return spectro.CalibrateStep && spectro.CalibrateStep(bytes.constData());
}

bool CommandChannel::isDataReady()
{
    return spectro.IsDataReady && spectro.IsDataReady();
}

int CommandChannel::spectralSetCount()
{
    const int count = spectro.GetSpectralSetCount ? spectro.GetSpectralSetCount() : 0;
    if (count < 0 || count > MaximumSpectralSets) {
        qCWarning(lcInstrument) << "The driver's spectral set count" << count << "lies outside 0 to"
                                << MaximumSpectralSets;
        return 0;
    }
    return count;
}

QString CommandChannel::spectralSetName(int set)
{
    if (!spectro.GetSpectralSetName || set < 0 || set >= spectralSetCount())
        return QString();
    return printableText(spectro.GetSpectralSetName(set), MaximumSetNameLength, "spectral set name");
}

bool CommandChannel::spectralData(int set, int wavelengths, QVector<double>& values)
{
    values.clear();
    // The count sizes nothing before it is checked.
    if (!spectro.GetWavelengthCount || !spectro.GetSpectralData || set < 0 || set >= spectralSetCount()
        || spectro.GetWavelengthCount() != wavelengths)
        return false;
    values.resize(wavelengths);
    for (int k = 0; k < wavelengths; ++k) {
        const double value = double(spectro.GetSpectralData(set, k));
        if (!std::isfinite(value)) {
            // One value that is not finite empties the whole set, so the caller cannot take the
            // values before it for a spectrum.
            values.clear();
            return false;
        }
        values[k] = value;
    }
    return true;
}

QString CommandChannel::lastErrorText()
{
    const char* text = spectro.GetLastErrorString ? spectro.GetLastErrorString() : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

CommandChannel::TextReply CommandChannel::execute(const QString& line, bool log)
{
    // Narrowed on the stack: a command line is short, and goes out for every
    // value written. Four units at a time while they are all Latin-1 (nearly
    // every line is ASCII throughout), the rest one by one.
    const int size = line.size();
    // One extra byte for the terminating zero; lines beyond the inline 320 bytes move to the heap.
    QVarLengthArray<char, 320> bytes(size + 1);
    const ushort* units = line.utf16();
    char* narrowed = bytes.data();
    int i = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    for (; i + 4 <= size; i += 4) {
        quint64 group;
        std::memcpy(&group, units + i, sizeof group);
        // The mask covers the high byte of each of the four units. If one is set, the loop stops
        // with `i` at this group, and the loop below carries on from there.
        if (group & Q_UINT64_C(0xFF00FF00FF00FF00))
            break;
        // The low bytes of the four units, packed side by side.
        group = (group | (group >> 8)) & Q_UINT64_C(0x0000FFFF0000FFFF);
        // For "ABCD" the group is 0x0044004300420041, after the step above 0x0000444300004241, and
        // packed 0x44434241, which little-endian memory holds as the bytes A, B, C, D.
        const quint32 packed = quint32(group | (group >> 16));
        std::memcpy(narrowed + i, &packed, sizeof packed);
    }
#endif
    for (; i < size; ++i)
        narrowed[i] = units[i] < 0x100 ? char(units[i]) : '?';
    narrowed[size] = '\0';
    return execute(bytes.constData(), log);
}

CommandChannel::TextReply CommandChannel::execute(const char* line, bool log)
{
    const char* reply = spectro.Execute ? spectro.Execute(line) : nullptr;
    TextReply result;
    if (reply) {
        result.bytes = reply;
        result.size = int(qstrlen(reply));
    }

    // The error code is read once, right after the command it belongs to.
    int errorCode = 0;
    // A non-empty reply leaves the code at 0 without asking the driver; -1 stands for a driver
    // function that is not there.
    if (result.size == 0)
        errorCode = spectro.Execute && spectro.GetLastErrorCode ? spectro.GetLastErrorCode() : -1;
    result.answered = errorCode == 0;
    result.code = errorCode;
    if (errorCode != 0) {
        const char* driverText = spectro.GetLastErrorString ? spectro.GetLastErrorString() : nullptr;
        result.error = driverText ? QString::fromUtf8(driverText)
                                  : (spectro.Execute ? QString() : QStringLiteral("Instrument driver not loaded"));
        if (log) {
            qCDebug(lcInstrument).noquote() << QString::fromLatin1(line);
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
    // This must come before the terminating zero is written below, since the count is the index of
    // that write.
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
        // A frame that starts with '|' is logged by its size alone, so its bytes stay out of the
        // log.
        if (frame.startsWith('|'))
            qCDebug(lcInstrument).noquote() << QStringLiteral("No reply to a service frame of %1 bytes").arg(frame.size());
        else
            qCDebug(lcInstrument).noquote() << QString::fromLatin1(frame.constData());
    }
    reply.clear();
    // Appended by count, not up to the first zero, so zero bytes inside a binary reply are kept.
    reply.append(buffer.data(), static_cast<int>(count));
    return static_cast<long>(count);
}

int CommandChannel::lastErrorCode()
{
    return spectro.GetLastErrorCode ? spectro.GetLastErrorCode() : -1;
}
