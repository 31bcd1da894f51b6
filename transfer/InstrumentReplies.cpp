#include "InstrumentReplies.h"

#include "HuecalcAccess.h"

QStringList InstrumentReplies::parts(const QString& reply)
{
    return reply.split(QLatin1Char(' '));
}

double InstrumentReplies::floatPart(const QStringList& parts, int i)
{
    bool ok = false;
    const float value = parts.value(i).toFloat(&ok);
    return ok ? double(value) : 0.0;
}

int InstrumentReplies::count(const QString& reply, int capacity)
{
    bool ok = false;
    const int value = reply.toInt(&ok);
    return ok && value >= 0 && value <= capacity ? value : 0;
}

QVariant InstrumentReplies::labColor(double L, double a, double b, int illumObs)
{
    const CIELABCOORD lab{L, a, b};
    unsigned long rgb = 0;
    HuecalcAccess::Instance()->LabToRGB(&lab, illumObs, &rgb);
    return QVariant(quint32(rgb));
}
