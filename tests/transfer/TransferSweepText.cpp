/*
 * Words the sweep's rows: where two texts part, an answer cut to one short line, and a phrase for
 * a fault. The functions keep no state, and faultText passes an answer through shown before
 * quoting it, so a long or many-lined answer stays on its row.
 */
#include "TransferSweepText.h"

namespace TransferSweepText {

// Where two texts first differ, with a little around it.
QString difference(const QString& now, const QString& expected)
{
    // Ends at the shorter length when one text begins the other: "abc" and "abcd" give 3.
    int at = 0;
    while (at < now.size() && at < expected.size() && now.at(at) == expected.at(at))
        ++at;
    // A difference at 100 shows characters 70 to 159; one within the first 30 shows the text from
    // its start.
    const int from = qMax(0, at - 30);
    return QStringLiteral("…%1… instead of …%2…").arg(now.mid(from, 90), expected.mid(from, 90));
}

// An answer as a row shows it: on one line, at most 40 characters.
QString shown(const QString& answer)
{
    QString text = answer.left(40).replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    // Judged by the whole answer, since the cut text never exceeds 40; the mark comes on top of
    // those 40.
    if (answer.size() > 40)
        text += QStringLiteral("…");
    return text;
}

QString faultText(TransferFault fault, const QString& answer)
{
    // Without a default label, a compiler that warns of unhandled enumerators can point out a new
    // fault here.
    switch (fault) {
    case TransferFault::None: return QStringLiteral("none");
    case TransferFault::Garbage: return QStringLiteral("garbage, not carried out");
    case TransferFault::Garbled: return QStringLiteral("carried out, reply garbled");
    case TransferFault::Lost: return QStringLiteral("carried out, reply lost");
    case TransferFault::WrongAnswer: return QStringLiteral("answered \"%1\", not carried out").arg(shown(answer));
    case TransferFault::AnsweredAsDone: return QStringLiteral("answered as done, not carried out");
    case TransferFault::Refused: return QStringLiteral("refused");
    case TransferFault::Unplugged: return QStringLiteral("unplugged");
    case TransferFault::AllGarbage: return QStringLiteral("every answer garbage");
    case TransferFault::StaleNotDone: return QStringLiteral("stale reply, not carried out");
    case TransferFault::StaleDone: return QStringLiteral("carried out, stale reply");
    case TransferFault::CutShort: return QStringLiteral("carried out, reply cut short");
    case TransferFault::TrailingBlank: return QStringLiteral("reply with a trailing blank");
    case TransferFault::LineEnd: return QStringLiteral("reply with CR LF");
    case TransferFault::LeadingBlank: return QStringLiteral("reply with a leading blank");
    case TransferFault::UnconfirmedWriteGarbledReadBack:
        return QStringLiteral("answered as done, not carried out, its read-back garbled");
    case TransferFault::UnpluggedBefore: return QStringLiteral("unplugged before it");
    case TransferFault::SelectedAnother: return QStringLiteral("carried out as \"%1\"").arg(shown(answer));
    case TransferFault::OtherMoment:
        return QStringLiteral("answered \"%1\" of another moment, not carried out").arg(shown(answer));
    }
    // Reached only by a value that is none of the cases above.
    return QString();
}

} // namespace TransferSweepText
