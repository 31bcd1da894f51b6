#include "InstrumentReplies.h"

#include "HuecalcAccess.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QUuid>

#include <charconv>
#include <cmath>

namespace {

const QLatin1Char Blank(' ');

// A plain decimal as the instrument writes its values: an optional minus,
// digits, and a point with digits. Read straight from the characters; any
// other form (exponents, signs, blanks, words) is left to Qt's reading, so
// what is accepted and the value read stay the same.
bool readPlainDecimal(QStringView part, double* value)
{
    constexpr qsizetype MaxLength = 40;
    const qsizetype size = part.size();
    if (size == 0 || size > MaxLength)
        return false;
    char text[MaxLength];
    qsizetype i = 0;
    if (part.at(0) == QLatin1Char('-')) {
        text[0] = '-';
        i = 1;
    }
    const qsizetype integerStart = i;
    for (; i < size && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i)
        text[i] = char(part.at(i).unicode());
    if (i == integerStart)
        return false;
    if (i < size) {
        if (part.at(i) != QLatin1Char('.'))
            return false;
        text[i++] = '.';
        const qsizetype fractionStart = i;
        for (; i < size && part.at(i) >= QLatin1Char('0') && part.at(i) <= QLatin1Char('9'); ++i)
            text[i] = char(part.at(i).unicode());
        if (i == fractionStart || i < size)
            return false;
    }
    const auto [end, error] = std::from_chars(text, text + size, *value);
    return error == std::errc() && end == text + size;
}

} // namespace

InstrumentReplies::Parts InstrumentReplies::parts(QStringView reply)
{
    Parts parts;
    qsizetype from = 0;
    for (qsizetype blank = reply.indexOf(Blank); blank >= 0; blank = reply.indexOf(Blank, from)) {
        parts.append(reply.mid(from, blank - from));
        from = blank + 1;
    }
    parts.append(reply.mid(from));
    while (parts.size() > 1 && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

bool InstrumentReplies::number(QStringView part, bool strict, double* value)
{
    if (part.isEmpty()) {
        *value = 0.0;
        return !strict;
    }
    if (readPlainDecimal(part, value))
        return true;
    bool ok = false;
    const QString text = part.toString();
    const double v = text.toDouble(&ok);
    if (ok && !std::isfinite(v))
        return false;
    if (!ok) {
        const QString lower = text.toLower();
        if (strict || lower.contains(QLatin1String("nan")) || lower.contains(QLatin1String("inf")))
            return false;
    }
    *value = ok ? v : 0.0;
    return true;
}

bool InstrumentReplies::integer(QStringView text, int min, int max, int* value)
{
    qlonglong v = 0;
    // Up to nine plain digits are read here; anything else as Qt reads it.
    const qsizetype size = text.size();
    bool plain = size > 0 && size <= 9;
    for (qsizetype i = 0; plain && i < size; ++i) {
        const QChar c = text.at(i);
        plain = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        v = v * 10 + (c.unicode() - '0');
    }
    if (!plain) {
        bool ok = false;
        v = text.toString().toLongLong(&ok, 10);
        if (!ok)
            return false;
    }
    if (v < min || v > max)
        return false;
    *value = static_cast<int>(v);
    return true;
}

int InstrumentReplies::count(const QString& reply, int capacity)
{
    int value = 0;
    return integer(reply, 0, capacity, &value) ? value : 0;
}

bool InstrumentReplies::triple(QStringView reply, double values[3])
{
    const Parts split = parts(reply);
    if (split.size() < 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!number(split.at(i), true, &values[i]))
            return false;
    }
    return true;
}

bool InstrumentReplies::name(const QString& reply, QString* name)
{
    // A reply far over the limit is refused before it is decoded: an escape
    // is six characters, so no acceptable name is longer than six times it.
    if (reply.size() > 6 * ReplyText::MaxNameLength)
        return false;
    *name = Utilities::ucn2wcs(reply);
    return ReplyText::isAcceptableName(*name);
}

QString InstrumentReplies::guid(const QString& reply)
{
    // Identifiers of other writers ("{c-1}") are kept: files and the cloud
    // match colours by them. Only a text no writer would give is replaced.
    if (reply.isEmpty() || ReplyText::isUuid(reply) || ReplyText::isAcceptableName(reply))
        return reply;
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QVariant InstrumentReplies::labColor(double L, double a, double b, int illumObs)
{
    const CIELABCOORD lab{L, a, b};
    unsigned long rgb = 0;
    if (!HuecalcAccess::Instance()->LabToRGB(&lab, illumObs, &rgb))
        return QVariant();
    return QVariant(quint32(rgb));
}
