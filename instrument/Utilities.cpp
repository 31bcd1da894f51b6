#include "Utilities.h"
#include "CommandChannel.h"

#include "DeploymentSettings.h"
#include "Encryption.h"
#include "InstrumentLog.h"
#include "Spectro.h"

#include <QDebug>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <string.h>

namespace {

constexpr int KeyBlockSize = 16;
constexpr int CipherBlock = 16;
constexpr int CipherLimit = 2048;

int hexValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// The code unit a "\uXXXX" escape spells at position i of a text, or -1 when
// none starts there. `at` gives the text's unit at a position, 0 past its end:
// each digit is checked before the next is read, so a short escape at the end
// never reads past it.
template <class At>
int escapedUnit(const At& at, int i)
{
    if (at(i) != L'\\' || at(i + 1) != L'u')
        return -1;
    int value = 0;
    for (int digits = 0; digits < 4; ++digits) {
        const int digit = hexValue(at(i + 2 + digits));
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Appends one code point as its UTF-16 units. Every code point is kept as it
// is, U+FEFF too: QString::fromUcs4() takes a leading U+FEFF for a byte-order
// mark and drops it. A number beyond Unicode is no character: U+FFFD, which
// no reader takes.
void appendCodePoint(QString& text, uint codePoint)
{
    if (codePoint > QChar::LastValidCodePoint) {
        text += QChar(QChar::ReplacementCharacter);
    } else if (QChar::requiresSurrogates(codePoint)) {
        text += QChar(QChar::highSurrogate(codePoint));
        text += QChar(QChar::lowSurrogate(codePoint));
    } else {
        text += QChar(static_cast<ushort>(codePoint));
    }
}

} // namespace

Utilities* Utilities::m_pInstance = nullptr;

Utilities* Utilities::Instance()
{
    // Built once, even when the first two uses come from two threads at once.
    static Utilities* const instance = new Utilities;
    return instance;
}

Utilities::Utilities()
{
    m_pInstance = this;
    Init();
}

void Utilities::Init()
{
    QByteArray material = DeploymentSettings::serviceKeyBlock();
    if (material.size() != KeyBlockSize) {
        qCWarning(lcInstrument) << "The deployment settings lack the instrument's service-key material";
        material = QByteArray(KeyBlockSize, '\0');
    }
    m_keyBlock = material;
    explicit_bzero(material.data(), static_cast<size_t>(material.size()));
}

QString Utilities::wcs2ucn(const QString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    // A backslash could spell an escape the text never meant ("\u0041" would
    // read back as "A"), and the instrument ends an argument at ";".
    const auto kept = [](ushort u) { return u >= 33 && u <= 126 && u != '\\' && u != ';'; };
    const ushort* const units = text.utf16();
    const int size = text.size();
    int first = 0;
    while (first < size && kept(units[first]))
        ++first;
    if (first == size)
        return text; // nothing to escape: the text itself, shared
    QString escaped;
    escaped.reserve(size + 5 * (size - first));
    escaped.append(text.constData(), first);
    for (int i = first; i < size; ++i) {
        const ushort u = units[i];
        if (kept(u)) {
            escaped += QChar(u);
            continue;
        }
        const QChar escape[6] = {QLatin1Char('\\'), QLatin1Char('u'), QLatin1Char(digits[(u >> 12) & 0xF]),
                                 QLatin1Char(digits[(u >> 8) & 0xF]), QLatin1Char(digits[(u >> 4) & 0xF]),
                                 QLatin1Char(digits[u & 0xF])};
        escaped.append(escape, 6);
    }
    return escaped;
}

QString Utilities::ucn2wcs(const wchar_t* text)
{
    QString result;
    if (!text)
        return result;
    const auto at = [text](int i) { return text[i]; }; // stops at the terminating zero
    for (const wchar_t* p = text; *p; ) {
        const int escaped = escapedUnit(at, int(p - text));
        if (escaped >= 0) {
            result += QChar(static_cast<ushort>(escaped));
            p += 6;
            continue;
        }
        // A character that came unescaped is kept whole, whatever its plane.
        appendCodePoint(result, static_cast<uint>(*p));
        ++p;
    }
    return result;
}

QString Utilities::ucn2wcs(const QString& token)
{
    // Decoded on the UTF-16 text itself, as the wide-character version does
    // on its 32-bit units: the same for a text without surrogates, whose
    // every unit is one character. A text with them goes the wide way.
    const ushort* units = token.utf16();
    const int size = token.size();
    const auto at = [&](int i) { return i < size ? wchar_t(units[i]) : L'\0'; };
    QString result;
    result.reserve(size);
    for (int i = 0; i < size;) {
        const ushort unit = units[i];
        if (QChar::isSurrogate(unit))
            return ucn2wcs(token.toStdWString().c_str());
        if (unit == 0)
            break; // the wide text would end here
        const int escaped = escapedUnit(at, i);
        if (escaped >= 0) {
            result += QChar(static_cast<ushort>(escaped));
            i += 6;
            continue;
        }
        result += QChar(unit);
        ++i;
    }
    return result;
}

QString Utilities::stdWToQString(const std::wstring& text)
{
    static_assert(sizeof(wchar_t) == sizeof(uint), "wide characters are 32-bit units");
    QString result;
    result.reserve(static_cast<int>(text.size()));
    for (const wchar_t c : text)
        appendCodePoint(result, static_cast<uint>(c));
    return result;
}

float Utilities::calcAvg(const QVector<float>& values)
{
    float sum = 0.0f;
    for (const float value : values)
        sum += value;
    return sum > 0.0f ? sum / static_cast<float>(values.size()) : sum;
}

double Utilities::dELab(const double* lab1, const double* lab2)
{
    const double dL = lab1[0] - lab2[0];
    const double da = lab1[1] - lab2[1];
    const double db = lab1[2] - lab2[2];
    return std::sqrt(dL * dL + da * da + db * db);
}

QByteArray Utilities::ConvertSerialNumber(const QString& serialNumber, const QByteArray& keyBlock)
{
    // As the C library reads a decimal number: white space, a sign, digits.
    const QByteArray text = serialNumber.toLatin1();
    int i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text.at(i))))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == '+' || text.at(i) == '-'))
        negative = text.at(i++) == '-';
    quint32 serial = 0;
    for (; i < text.size() && text.at(i) >= '0' && text.at(i) <= '9'; ++i)
        serial = serial * 10u + static_cast<quint32>(text.at(i) - '0');
    if (negative)
        serial = 0u - serial;

    QByteArray key = keyBlock.left(12);
    key.append(QByteArray(12 - key.size(), '\0'));
    for (int shift = 0; shift < 32; shift += 8)
        key.append(static_cast<char>((serial >> shift) & 0xFF));
    return key;
}

void Utilities::SetPadding(QString& text)
{
    const int remainder = text.size() % CipherBlock;
    if (remainder != 0)
        text.append(QString(CipherBlock - remainder, QLatin1Char(' ')));
}

int Utilities::EncryptAES(const QString& command, QByteArray& frame)
{
    QString padded = command;
    SetPadding(padded);
    const QByteArray plain = padded.toLatin1();
    int count = 0;
    if (!plain.isEmpty() && plain.size() <= CipherLimit) {
        QByteArray cipher(plain.size(), '\0');
        count = static_cast<int>(Encryption_Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()),
                                                    reinterpret_cast<unsigned char*>(cipher.data()),
                                                    static_cast<unsigned int>(plain.size())));
        if (count > 0)
            frame.append(cipher);
    }
    frame.prepend('|');
    return count;
}

int Utilities::DecryptAES(QByteArray& frame, QByteArray& plain)
{
    plain.clear();
    if (!frame.isEmpty())
        frame.remove(0, 1);
    if (frame.isEmpty() || frame.size() % CipherBlock != 0 || frame.size() > CipherLimit)
        return 0;
    plain.resize(frame.size());
    const unsigned int count = Encryption_Decrypt(reinterpret_cast<const unsigned char*>(frame.constData()),
                                                  reinterpret_cast<unsigned char*>(plain.data()),
                                                  static_cast<unsigned int>(frame.size()));
    if (count == 0)
        plain.clear();
    return static_cast<int>(count);
}

bool Utilities::StartServiceSequence()
{
    const QString serial = CommandChannel::serialNumber();
    if (serial.isEmpty())
        return false;
    QByteArray key = ConvertSerialNumber(serial, Instance()->m_keyBlock);
    Encryption_Init(reinterpret_cast<const unsigned char*>(key.constData()));
    explicit_bzero(key.data(), static_cast<size_t>(key.size()));
    return true;
}

void Utilities::sortNames(QStringList& names, bool byUpperCase)
{
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), [byUpperCase](const QString& a, const QString& b) {
        const QString keyA = byUpperCase ? a.toUpper() : a.toLower();
        const QString keyB = byUpperCase ? b.toUpper() : b.toLower();
        return keyA != keyB ? keyA < keyB : a < b;
    });
}
