#include "InstrumentReadBack.h"

#include "InstrumentSettingsLine.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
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

// What settingDifference() gives for a setting whose reply did not read.
const QString UntoldSetting = QStringLiteral("\x01");

// The largest count a reply may give: the instrument's lists are far smaller.
constexpr qint64 MaxReadBackCount = std::numeric_limits<int>::max();

} // namespace

bool InstrumentReadBack::gone(Kind kind, const QString& name)
{
    return InstrumentList::presence(kind, name) == InstrumentList::Presence::NotListed;
}

QString InstrumentReadBack::difference(InstrumentSource& source, const Sent& sent)
{
    const QString item = readBackItem(sent.kind, sent.name);
    const std::optional<QStringList> list = InstrumentList::read(sent.kind);
    if (!list)
        return untoldContent(item);
    if (!list->contains(sent.name))
        return QCoreApplication::translate("InstrumentReadBack", "The instrument does not list %1.").arg(item);
    switch (sent.kind) {
    case Kind::ColorLibrary: return libraryDifference(sent, item);
    case Kind::JobTemplate: return templateDifference(sent, item);
    case Kind::UserProfile: return profileDifference(source, sent, item);
    case Kind::Job: break;
    }
    return QString();
}

QString InstrumentReadBack::libraryDifference(const Sent& sent, const QString& item)
{
    // A selection is a single write: any reply counts for it.
    if (InstrumentSource::Execute(QStringLiteral("LIBRARY SELECT"), sent.name).isEmpty())
        return untoldContent(item);
    const std::optional<qint64> count = ReplyReader::ask(QStringLiteral("STANDARD GET COUNT")).integer(0, MaxReadBackCount);
    if (!count)
        return untoldContent(item);
    if (*count != sent.standards.size())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 of the %2 colours of %3.")
            .arg(QString::number(*count), QString::number(sent.standards.size()), item);
    for (int i = 0; i < sent.standards.size(); ++i) {
        const QPair<QString, QString>& standard = sent.standards.at(i);
        if (InstrumentSource::Execute(QStringLiteral("STANDARD SELECT %1 INDEX").arg(i + 1)).isEmpty())
            return untoldContent(item);
        const ReplyReader::Answer name = ReplyReader::ask(QStringLiteral("STANDARD GET NAME"));
        const ReplyReader::Answer guid = ReplyReader::ask(QStringLiteral("STANDARD GET GUID"));
        if (!name.answered() || !guid.answered())
            return untoldContent(item);
        if (Utilities::ucn2wcs(name.text().trimmed()) != standard.first
            || guid.text().trimmed().compare(standard.second.trimmed(), Qt::CaseInsensitive) != 0)
            return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the colour %1 of %2 as it was sent.").arg(standard.first, item);
    }
    const std::optional<bool> readOnly = ReplyReader::ask(QStringLiteral("LIBRARY GET READONLY")).flag();
    if (!readOnly)
        return untoldContent(item);
    if (*readOnly != sent.readOnly)
        return sent.readOnly ? QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold %1 as read-only.").arg(item)
                             : QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 as read-only.").arg(item);
    return QString();
}

QString InstrumentReadBack::templateDifference(const Sent& sent, const QString& item)
{
    if (InstrumentSource::Execute(QStringLiteral("JOBTEMPLATE SELECT"), sent.name).isEmpty())
        return untoldContent(item);
    const std::optional<qint64> count =
        ReplyReader::ask(QStringLiteral("JOBTEMPLATE GET NUMPATCHES")).integer(0, MaxReadBackCount);
    if (!count)
        return untoldContent(item);
    if (*count != sent.patchCount)
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 of the %2 patches of %3.")
            .arg(QString::number(*count), QString::number(sent.patchCount), item);
    return QString();
}

QString InstrumentReadBack::profileDifference(InstrumentSource& source, const Sent& sent, const QString& item)
{
    const std::optional<Menu> held = source.toolMenuOfUserProfile(sent.name);
    if (!held)
        return untoldContent(item);
    for (auto it = sent.tools.cbegin(); it != sent.tools.cend(); ++it) {
        if (held->value(it.key()) != it.value())
            return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the tool %1 of %2 as it was sent.").arg(it.value().label, item);
    }
    if (held->size() != sent.tools.size())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 tools in %2, which was sent with %3.")
            .arg(QString::number(held->size()), item, QString::number(sent.tools.size()));
    if (!source.DidSelectUserProfileWithName(sent.name))
        return untoldContent(item);
    const QString profileSetting = settingDifference(sent.profileValues);
    if (!profileSetting.isEmpty())
        return profileSetting == UntoldSetting
                   ? untoldContent(item)
                   : QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the setting %1 of %2 as it was sent.")
                         .arg(profileSetting, item);
    for (auto it = sent.toolValues.cbegin(); it != sent.toolValues.cend(); ++it) {
        if (!ReplyReader::ask(QStringLiteral("TOOL GET %1").arg(it.key())).confirms())
            return untoldContent(item);
        const QString toolSetting = settingDifference(it.value());
        if (toolSetting == UntoldSetting)
            return untoldContent(item);
        if (!toolSetting.isEmpty())
            return QCoreApplication::translate("InstrumentReadBack", "The instrument does not hold the setting %1 of the tool %2 of %3 as it was sent.")
                .arg(toolSetting, sent.tools.value(it.key()).label, item);
    }
    return QString();
}

QString InstrumentReadBack::settingDifference(const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A password is read back as it is sent: quietly.
        const bool secret = it.key().contains(QLatin1String("PASSWORD"), Qt::CaseInsensitive);
        const ReplyReader::Answer answer = secret ? ReplyReader::askQuietly(it.key()) : ReplyReader::ask(it.key());
        if (!answer.answered())
            return UntoldSetting;
        // A password is compared character for character.
        const bool same = secret ? answer.text().trimmed() == it.value()
                                 : InstrumentSettingsLine::sameValue(it.value(), answer.text());
        if (!same)
            return secret ? QCoreApplication::translate("InstrumentReadBack", "password")
                          : it.key().section(QLatin1Char(' '), -1);
    }
    return QString();
}
