#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <string>

// Process-wide helpers of instrument access: escaping of free text on the
// command line, the enciphered service frame with its key block, and a few small
// conversions. Reached through Utilities::Instance(); created on first use from
// any thread, never destroyed.
class Utilities
{
public:
    static Utilities* Instance();
    Utilities(const Utilities&) = delete;
    Utilities& operator=(const Utilities&) = delete;

    // Fills the key block from the deployment's service-key material.
    void Init();

    // Escaping of names and paths: every UTF-16 unit outside 33..126, and the
    // backslash and ";" within it, becomes "\u" and four upper-case hexadecimal
    // digits; the result holds no blank, no ";" and no backslash that is not
    // the start of an escape, so every text reads back exactly.
    static QString wcs2ucn(const QString& text);
    // The inverse, on a zero-terminated wide text. Only a "\u" followed by four
    // hexadecimal digits is an escape; every other character is kept as it is.
    static QString ucn2wcs(const wchar_t* text);
    // The same for a reply token.
    static QString ucn2wcs(const QString& token);
    // Every 32-bit unit is one code point.
    static QString stdWToQString(const std::wstring& text);
    // The average, or the sum itself when that is not above 0.
    static float calcAvg(const QVector<float>& values);
    // CIE76 colour difference of two L*a*b* triples.
    static double dELab(const double* lab1, const double* lab2);
    // Sorts names of instrument items by their upper-case (or lower-case)
    // form. Names that differ only in letter case are different items on the
    // instrument and all stay, in plain order among themselves; only exact
    // repeats go.
    static void sortNames(QStringList& names, bool byUpperCase);

    // The service frame (ReplyReader::ask with Channel::ServiceFrame sends and reads it).
    // The 16-byte service key: the first 12 bytes of the key block, then the
    // serial number as a 32-bit number, least significant byte first.
    static QByteArray ConvertSerialNumber(const QString& serialNumber, const QByteArray& keyBlock);
    // Pads with blanks to a multiple of 16 characters.
    static void SetPadding(QString& text);
    // Appends the enciphered, padded command to the frame and puts "|" in front;
    // returns the number of bytes enciphered (0 for an empty command, or one
    // that does not fit the cipher's 2048 bytes: the frame is then "|").
    static int EncryptAES(const QString& command, QByteArray& frame);
    // Removes the frame's first byte and deciphers the rest into `plain`;
    // returns the count, 0 (plain empty) when the rest is not whole blocks.
    static int DecryptAES(QByteArray& frame, QByteArray& plain);

    // A service sequence: builds the key from the connected instrument's serial
    // number and hands it to the cipher (once per procedure); false when no
    // driver is loaded.
    static bool StartServiceSequence();

    // 16 bytes; the first 12 key the service channel. Never shown or logged.
    QByteArray m_keyBlock;

private:
    Utilities();

    static Utilities* m_pInstance;
};
