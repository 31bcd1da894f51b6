#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The program's only way to the instrument driver, the lowest layer of the
// instrument's command channel. What the driver hands back is raw: text that
// may not be text, a frame that may not be one, a count outside any range, a
// value that is no number. Each entry point here reads it by its rules and
// hands on nothing else. Commands and their replies go only through
// ReplyReader, which alone reaches the raw exchange; the driver's other entry
// points are read here, each once per call.
class CommandChannel
{
public:
    // Chooses the USB connection and connects the driver to the instrument.
    // Connecting and disconnecting forget the kept serial number.
    static bool connect();
    static void disconnect();
    // Counts the connects and disconnects: a value read from the instrument
    // and kept for its connection (ConnectionValue) holds only while this
    // number is the one it was read under.
    static quint64 connectionNumber();
    // Whether the driver is loaded and reports a connected instrument.
    static bool isConnected();
    // The connected instrument's serial number as the driver reports it:
    // printable ASCII of at most MaximumSerialLength characters; empty when
    // there is no driver or instrument, or the driver's text is not one. Read
    // once per connection and kept.
    static QString serialNumber();
    static constexpr int MaximumSerialLength = 32;

    // Runs one step of the driver's calibration ("Auto"); false when the
    // driver is not loaded or the step failed.
    static bool calibrateStep(const QString& step);

    // Whether the driver reports a new measurement; asking takes it.
    static bool isDataReady();
    // The number of spectral sets of the last measurement: 0 when there is no
    // driver or the driver's count lies outside 0..MaximumSpectralSets.
    static int spectralSetCount();
    static constexpr int MaximumSpectralSets = 16;
    // A set's name: printable ASCII of at most MaximumSetNameLength
    // characters; empty for a set outside the count or a name that is not one.
    static QString spectralSetName(int set);
    static constexpr int MaximumSetNameLength = 16;
    // The reflectances (percent) of a set of the last measurement: false
    // (`values` empty) when the set lies outside the count, the driver reports
    // other than `wavelengths` wavelengths, or a value is not finite.
    static bool spectralData(int set, int wavelengths, QVector<double>& values);

    // The driver's last-error code (-1 without a driver) and text (empty
    // without one, or when it is no text), read right after the call they
    // belong to.
    static int lastErrorCode();
    static QString lastErrorText();

    // The reply buffer of a binary exchange holds this many bytes plus a zero.
    static constexpr int BinaryReplyCapacity = 512;
    // The driver's last-error code of an exchange whose reply never came back:
    // the command went out, and the instrument may have carried it out.
    static constexpr int CommunicationFailureCode = 9;

private:
    friend class ReplyReader;

    struct TextReply
    {
        // The reply's bytes (UTF-8) as the driver gave them, without the
        // terminating zero; they stay the driver's, valid until the next command.
        const char* bytes = "";
        int size = 0;
        // True for every non-empty reply and for an empty one with error code 0.
        bool answered = false;
        // The driver's error text of a failed command.
        QString error;
        // The driver's error code of a failed command (-1: no driver).
        int code = 0;
    };

    // Sends the line as Latin-1 (a character beyond it as "?", as
    // QString::toLatin1() has it). An empty reply is an answer only when the
    // driver's last error code is 0. With `log`, a failure logs the line and
    // the driver's error; a line that carries a secret goes without.
    static TextReply execute(const QString& line, bool log);
    // As above, for a line already narrowed: zero-terminated Latin-1 bytes.
    static TextReply execute(const char* line, bool log);
    // Sends a frame and replaces `reply` with at most `capacity` reply bytes;
    // returns their number, 0 when nothing (or nothing believable) came back.
    static long executeBinary(const QByteArray& frame, QByteArray& reply, long wait, bool log,
                              int capacity = BinaryReplyCapacity);
    // The driver's text as printable ASCII of at most `maximum` characters,
    // or empty; `what` names it in the warning about one that is not.
    // A new connection, or none: the kept serial number no longer holds.
    static void forgetSerial();
    static QString printableText(const char* text, int maximum, const char* what);
};
