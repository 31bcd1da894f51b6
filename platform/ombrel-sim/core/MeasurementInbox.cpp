/*
 * Finds the measurement file, reads it within a size limit and passes its content to the
 * measurement state. An accepted file is deleted and a refused one renamed, so that neither is met
 * again at the next call.
 */
#include "MeasurementInbox.h"

#include "MeasurementState.h"
#include "RegularFileReader.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace OmbrelSim {

namespace {

void moveAside(const QString& path, const QString& reason)
{
    const QString aside = path + QStringLiteral(".broken");
    // QFile::rename() does not overwrite, so an earlier refused file has to go first; only the
    // latest one is kept.
    QFile::remove(aside);
    // rename() moves a link or a FIFO itself, never what it points at.
    const bool moved = QFile::rename(path, aside);
    qWarning("Ombrel simulator: measurement file %s refused (%s); %s", qPrintable(path), qPrintable(reason),
             moved ? "moved aside as .broken" : "left in place");
}

} // namespace

QString MeasurementInbox::path(const QString& stateFilePath)
{
    // A variable set to nothing counts as unset.
    const QString named = qEnvironmentVariable("OMBREL_SIM_MEASURE");
    if (!named.isEmpty())
        return named;
    return QFileInfo(stateFilePath).absolutePath() + QStringLiteral("/measure.json");
}

bool MeasurementInbox::take(const QString& path, MeasurementState& measurement)
{
    QByteArray content;
    switch (RegularFileReader::read(path, MaximumSize, &content, RegularFileReader::Links::Refuse)) {
    // No file waiting is the ordinary case and gives no warning.
    case RegularFileReader::Result::Missing:
        return false;
    case RegularFileReader::Result::NotRegular:
        moveAside(path, QStringLiteral("not a regular file"));
        return false;
    case RegularFileReader::Result::TooLarge:
        moveAside(path, QStringLiteral("larger than 64 KiB"));
        return false;
    case RegularFileReader::Result::Unreadable:
        moveAside(path, QStringLiteral("unreadable"));
        return false;
    case RegularFileReader::Result::Read:
        break;
    }
    QString error;
    if (!measurement.inject(content, &error)) {
        moveAside(path, error);
        return false;
    }
    // Removed only once inject() has accepted the content; left in place, the same measurement
    // would be taken again.
    QFile::remove(path);
    return true;
}

} // namespace OmbrelSim
