#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// What a new instrument connection reads from the instrument's replies and
// the clock command it sends; no state, no instrument access.
class InstrumentConnection
{
public:
    // The oldest firmware the program works with, segment by segment.
    static const QVector<qint64>& minimumFirmware();

    // The installed firmware of a "Version Get" reply (InstrumentVersion);
    // empty when the reply is no version.
    static QVector<qint64> firmwareVersion(const QString& versionReply);
    // Whether `version` is at least the minimum; an empty version never is.
    static bool isFirmwareSupported(const QVector<qint64>& version);
    // A reply of an instrument that runs its loader only ("Monitor", exact case).
    static bool isMonitorMode(const QString& versionReply);
    // Whether the instrument is to be taken as the film edition, which does
    // not measure with M3 (EditionRules): it is, or its version did not read.
    static bool isFilmEdition(const QString& versionReply);
    // The entry edition (EditionRules): the reply is its model word.
    static bool isEntryEdition(const QString& modelReply);

    // "Clock Set <month> <day> <year> <hour> <minute> <second>", each a decimal
    // number without leading zeros.
    static QString clockCommand(const QDateTime& localTime);

    // The three numbers of a "Param Get Firmware" reply that is a dotted
    // number (InstrumentVersion::isDottedNumber) of exactly three; empty
    // for any other text, a refused or unreadable reply's empty one too.
    static QStringList firmwareParts(const QString& reply);

    // "VERSION GET FFS" reports a corrupt file system (ReplyReader::corruptFileSystem).
    static bool isFileSystemCorrupt(const QString& reply);
};
