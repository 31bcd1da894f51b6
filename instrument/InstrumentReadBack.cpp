#include "InstrumentReadBack.h"

#include "AgreedRead.h"
#include "InstrumentSelection.h"
#include "InstrumentSettingsLine.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "ToolMenu.h"
#include "StandardRecordReadBack.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <limits>

namespace {

// The item as a person reads it in the sentences below.
QString readBackItem(InstrumentReadBack::Kind kind, const QString& name)
{
    switch (kind) {
    case InstrumentReadBack::Kind::ColorLibrary: return QCoreApplication::translate("InstrumentReadBack", "the library %1").arg(name);
    case InstrumentReadBack::Kind::JobTemplate: return QCoreApplication::translate("InstrumentReadBack", "the job template %1").arg(name);
    case InstrumentReadBack::Kind::Job: return QCoreApplication::translate("InstrumentReadBack", "the job %1").arg(name);
    case InstrumentReadBack::Kind::UserProfile: return QCoreApplication::translate("InstrumentReadBack", "the user profile %1").arg(name);
    }
    return name;
}

QString untoldContent(const QString& item)
{
    return QCoreApplication::translate("InstrumentReadBack", "The instrument did not tell what it holds of %1, so the copy is not confirmed.").arg(item);
}

QString disagreedContent(const QString& item)
{
    return QCoreApplication::translate("InstrumentReadBack", "Reads of what the instrument holds of %1 disagreed, so the copy is not confirmed.").arg(item);
}

// What settingDifference() gives for a setting whose reply did not read.
const QString UntoldSetting = QStringLiteral("\x01");

// The largest count a reply may give: the instrument's lists are far smaller.
constexpr qint64 MaxReadBackCount = std::numeric_limits<int>::max();

} // namespace

InstrumentList::Presence InstrumentReadBack::anyListed(Kind kind, bool* disagreed)
{
    return anyListed([kind] { return InstrumentList::read(kind); }, disagreed);
}

InstrumentList::Presence InstrumentReadBack::anyListed(const std::function<std::optional<QStringList>()>& read,
                                                       bool* disagreed)
{
    if (disagreed)
        *disagreed = false;
    // A list of another moment reads as well as the true one: two reads
    // that disagree tell nothing.
    const InstrumentList::Presence first = anyListed(read());
    if (first == InstrumentList::Presence::NotKnown)
        return first;
    const InstrumentList::Presence second = anyListed(read());
    if (second == first)
        return first;
    if (disagreed)
        *disagreed = second != InstrumentList::Presence::NotKnown;
    return InstrumentList::Presence::NotKnown;
}

InstrumentList::Presence InstrumentReadBack::anyListed(const std::optional<QStringList>& list)
{
    if (!list)
        return InstrumentList::Presence::NotKnown;
    return list->isEmpty() ? InstrumentList::Presence::NotListed : InstrumentList::Presence::Listed;
}

bool InstrumentReadBack::mayBeCarriedOut(const ReplyReader::Answer& reply)
{
    return !reply.refusedInWords();
}

QString InstrumentReadBack::difference(InstrumentSource& source, const Sent& sent, bool* listUnread)
{
    // A job's list is read again by its caller, which tells its reads
    // disagreeing apart (InstrumentSource::addJob).
    if (sent.kind == Kind::Job)
        return readOnce(source, sent, listUnread);
    // A read-back that shows the item as sent confirms it. Any other may rest
    // on one reply of another moment (a mark, a count, a tool's functions as
    // they stood before, or another item's), stale or cut short, which reads
    // as well as the true one: the same read-back is read again, and only
    // what two reads agree on counts (AgreedRead). Reads that never agree
    // tell nothing: the copy is not confirmed.
    QString found[3];
    bool unread[3] = {false, false, false};
    found[0] = readOnce(source, sent, &unread[0]);
    int agreed = 0;
    AgreedRead::Outcome outcome = AgreedRead::Outcome::Agreed;
    if (!found[0].isEmpty()) {
        outcome = AgreedRead::twoOfThree(
            [&](int i) {
                if (i == 0)
                    return true;
                if (!ReplyReader::isConnected())
                    return false;
                found[i] = readOnce(source, sent, &unread[i]);
                return true;
            },
            [&found](int i, int j) { return found[i] == found[j]; }, &agreed);
    }
    if (listUnread)
        *listUnread = outcome == AgreedRead::Outcome::Agreed && unread[agreed];
    switch (outcome) {
    case AgreedRead::Outcome::Agreed: return found[agreed];
    case AgreedRead::Outcome::Unread: return untoldContent(readBackItem(sent.kind, sent.name));
    case AgreedRead::Outcome::Disagreed: break;
    }
    return disagreedContent(readBackItem(sent.kind, sent.name));
}

QString InstrumentReadBack::readOnce(InstrumentSource& source, const Sent& sent, bool* listUnread)
{
    const QString item = readBackItem(sent.kind, sent.name);
    const std::optional<QStringList> list = InstrumentList::read(sent.kind);
    if (listUnread)
        *listUnread = !list;
    if (!list)
        return untoldContent(item);
    if (!list->contains(sent.name))
        return QCoreApplication::translate("InstrumentReadBack", "The instrument does not list %1.").arg(item);
    switch (sent.kind) {
    case Kind::ColorLibrary: return libraryDifference(source.progress(), sent, item);
    case Kind::JobTemplate: return templateDifference(source.progress(), sent, item);
    case Kind::UserProfile: return profileDifference(source, sent, item);
    case Kind::Job: break;
    }
    return QString();
}

bool InstrumentReadBack::untold(const Sent& sent, const QString& difference)
{
    const QString item = readBackItem(sent.kind, sent.name);
    return difference == untoldContent(item) || difference == disagreedContent(item);
}

QString InstrumentReadBack::libraryDifference(InstrumentProgress& progress, const Sent& sent, const QString& item)
{
    if (!InstrumentSelection::ensureSelected(Kind::ColorLibrary, sent.name))
        return untoldContent(item);
    const std::optional<qint64> count = ReplyReader::ask(QStringLiteral("STANDARD GET COUNT")).integer(0, MaxReadBackCount);
    if (!count)
        return untoldContent(item);
    if (*count != sent.standards.size())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 of the %2 colours of %3.")
            .arg(QString::number(*count), QString::number(sent.standards.size()), item);
    const QString differs = QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the colour %1 of %2 as it was sent.");
    // Each standard is read at its position: every read names the position,
    // so no standard is selected for it.
    for (int i = 0; i < sent.standards.size(); ++i) {
        progress.advance(i, sent.standards.size());
        const QPair<QString, QString>& standard = sent.standards.at(i);
        // The record, when it was sent, holds the name and the GUID among its values.
        if (i < sent.records.size()) {
            switch (StandardRecordReadBack::compare(i + 1, sent.records.at(i), nullptr)) {
            case StandardRecordReadBack::Result::Same: continue;
            case StandardRecordReadBack::Result::Differs: return differs.arg(standard.first, item);
            case StandardRecordReadBack::Result::Untold: return untoldContent(item);
            }
        }
        const QString n = QString::number(i + 1);
        const std::optional<QString> name = ReplyReader::ask(QStringLiteral("STANDARD GET NAME ") + n).name();
        const std::optional<QString> guid = ReplyReader::ask(QStringLiteral("STANDARD GET GUID ") + n).guid();
        if (!name || !guid)
            return untoldContent(item);
        if (*name != standard.first || guid->compare(standard.second.trimmed(), Qt::CaseInsensitive) != 0)
            return differs.arg(standard.first, item);
    }
    return readOnlyDifference(Kind::ColorLibrary, sent, item);
}

QString InstrumentReadBack::readOnlyDifference(Kind kind, const Sent& sent, const QString& item)
{
    const std::optional<bool> readOnly = InstrumentSelection::readOnly(kind);
    if (!readOnly)
        return untoldContent(item);
    if (*readOnly != sent.readOnly)
        return sent.readOnly ? QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold %1 as read-only.").arg(item)
                             : QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 as read-only.").arg(item);
    return QString();
}

QString InstrumentReadBack::templateDifference(InstrumentProgress& progress, const Sent& sent, const QString& item)
{
    if (!InstrumentSelection::select(Kind::JobTemplate, sent.name))
        return untoldContent(item);
    const std::optional<qint64> count =
        ReplyReader::ask(QStringLiteral("JOBTEMPLATE GET NUMPATCHES")).integer(0, MaxReadBackCount);
    if (!count)
        return untoldContent(item);
    if (*count != sent.patchCount)
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 of the %2 patches of %3.")
            .arg(QString::number(*count), QString::number(sent.patchCount), item);
    for (int i = 0; i < sent.patchTolerances.size() && i < sent.patchCount; ++i) {
        progress.advance(i, sent.patchCount);
        const std::optional<qint64> tolerances =
            ReplyReader::ask(QStringLiteral("PATCH GET TOLERANCE %1 COUNT").arg(i + 1)).integer(0, MaxReadBackCount);
        if (!tolerances)
            return untoldContent(item);
        if (*tolerances != sent.patchTolerances.at(i))
            return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the tolerances of patch %1 of %2 as they were sent.")
                .arg(QString::number(i + 1), item);
    }
    return readOnlyDifference(Kind::JobTemplate, sent, item);
}

QString InstrumentReadBack::profileDifference(InstrumentSource& source, const Sent& sent, const QString& item)
{
    // The profile is selected once, and each of its tools opened once: its
    // functions and the settings sent to it are read while it is open.
    if (!source.DidSelectUserProfileWithName(sent.name))
        return untoldContent(item);
    const QString profileSetting = settingDifference(sent.profileValues);
    if (profileSetting == UntoldSetting)
        return untoldContent(item);
    QString toolSettingNotHeld;
    const std::optional<Menu> held = source.toolMenuOfSelectedUserProfile([&](int slot) {
        const auto values = sent.toolValues.constFind(slot);
        if (values == sent.toolValues.cend())
            return true;
        const QString toolSetting = settingDifference(values.value());
        if (toolSetting == UntoldSetting)
            return false;
        if (!toolSetting.isEmpty() && toolSettingNotHeld.isEmpty())
            toolSettingNotHeld = QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the setting %1 of the tool %2 of %3 as it was sent.")
                                     .arg(toolSetting, sent.tools.value(slot).label, item);
        return true;
    });
    if (!held)
        return untoldContent(item);
    for (auto it = sent.tools.cbegin(); it != sent.tools.cend(); ++it) {
        if (held->value(it.key()) != it.value())
            return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the tool %1 of %2 as it was sent.").arg(it.value().label, item);
    }
    if (held->size() != sent.tools.size())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 tools in %2, which was sent with %3.")
            .arg(QString::number(held->size()), item, QString::number(sent.tools.size()));
    if (!profileSetting.isEmpty())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the setting %1 of %2 as it was sent.")
            .arg(profileSetting, item);
    return toolSettingNotHeld;
}

QString InstrumentReadBack::settingDifference(const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A password is read back as it is sent: quietly.
        const bool secret = it.key().contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
        const ReplyReader::Answer answer = secret ? ReplyReader::askQuietly(it.key()) : ReplyReader::ask(it.key());
        if (!answer.answered())
            return UntoldSetting;
        // A password is compared as the read of a profile reads it (the
        // word for none sent reads back as no password, in any case).
        const bool same = secret ? answer.password() && answer.password() == ReplyReader::password(it.value())
                                 : InstrumentSettingsLine::sameValue(it.value(), answer.text());
        if (!same)
            return secret ? QCoreApplication::translate("InstrumentReadBack", "password")
                          : it.key().section(QLatin1Char(' '), -1);
    }
    return QString();
}
