#pragma once

// Test support: the two reads a connection keeps, the feature bitmap and the
// model, each faulted at its first occurrence with one kind of reply that is
// not the instrument's answer of the moment: stale, another moment's valid
// value, cut short, another valid value (a byte of the bitmap changed, another
// model word), empty, blanks, garbled, lost, refused. The instrument is the
// entry edition with every feature bit set.

#include "OmbrelSimControl.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"

#include <QJsonObject>
#include <QString>
#include <QtTest>

namespace ConnectionReadFaults {

const char* const Features = "^SYSTEM SUPPORTS\\? FEATURES$";
const char* const Model = "^PARAM GET Model$";
const QString EntryModel = QStringLiteral("Ombrel_Corla");
constexpr int Bytes = 17;

// The bitmap of every feature, and the same without the quick CIEL*a*b*
// tools' bit 96, as the instrument's reply and as the bytes to set.
inline QString hexReply(bool quickCieLab)
{
    QStringList bytes;
    for (int byte = 0; byte < Bytes; ++byte)
        bytes << (byte == 96 / 8 && !quickCieLab ? QStringLiteral("0xFE") : QStringLiteral("0xFF"));
    return bytes.join(QLatin1Char(' '));
}
inline QByteArray hexBytes(bool quickCieLab)
{
    return QString(hexReply(quickCieLab)).remove(QStringLiteral("0x")).remove(QLatin1Char(' ')).toLatin1();
}

inline bool setModel(const OmbrelSimControl& sim, const QString& model)
{
    return SimulatedContent::setMembers(sim, {{QStringLiteral("system"), QJsonObject{{QStringLiteral("model"), model}}}});
}

// The columns "read" (the pattern of the faulted command), "kind" and
// "reply" (OmbrelSim_FaultReply's), one row per read and kind.
inline void addRows()
{
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reply");
    const struct
    {
        const char* name;
        const char* pattern;
        QString other;
    } reads[] = {{"feature bitmap", Features, hexReply(false)}, {"model", Model, QStringLiteral("Ombrel_Ravin")}};
    for (const auto& read : reads) {
        const QString pattern = QLatin1String(read.pattern);
        QTest::addRow("%s stale", read.name) << pattern << 2 << QString();
        QTest::addRow("%s of another moment", read.name) << pattern << 21 << read.other;
        QTest::addRow("%s cut short", read.name) << pattern << 3 << QString();
        QTest::addRow("%s another value", read.name) << pattern << 8 << read.other;
        QTest::addRow("%s empty", read.name) << pattern << 8 << QString();
        QTest::addRow("%s blanks", read.name) << pattern << 8 << QStringLiteral("   ");
        QTest::addRow("%s garbled", read.name) << pattern << 0 << QString();
        QTest::addRow("%s lost", read.name) << pattern << 1 << QString();
        QTest::addRow("%s refused", read.name) << pattern << 7 << QString();
    }
}

// Makes the instrument the entry edition with every feature bit and puts the
// row's fault on the next read of its command. A value of another moment is
// what the instrument answered before (its other value then), on a
// connection of its own; the instrument is left disconnected.
inline bool inject(const OmbrelSimControl& sim, const QString& read, int kind, const QString& reply)
{
    if (!sim.SetFeatures(hexBytes(true).constData()) || !setModel(sim, EntryModel))
        return false;
    const QByteArray pattern = read.toLatin1();
    if (kind != 21)
        return sim.FaultReply(pattern.constData(), kind, 1, 1, reply.toUtf8().constData()) == 1;
    if (sim.FaultReply(pattern.constData(), kind, 2, 1, "") != 1)
        return false;
    const bool features = read == QLatin1String(Features);
    if (!(features ? sim.SetFeatures(hexBytes(false).constData()) == 1 : setModel(sim, reply))
        || !SimulatedInstrument::connect())
        return false;
    const bool answered =
        ReplyReader::ask(features ? QStringLiteral("SYSTEM SUPPORTS? FEATURES") : QStringLiteral("PARAM GET Model"))
            .text()
        == reply;
    CommandChannel::disconnect();
    return answered && (features ? sim.SetFeatures(hexBytes(true).constData()) == 1 : setModel(sim, EntryModel));
}

} // namespace ConnectionReadFaults
