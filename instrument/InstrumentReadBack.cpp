#include "InstrumentReadBack.h"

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

// The largest count a reply may give: the instrument's lists are far smaller.
constexpr qint64 MaxReadBackCount = std::numeric_limits<int>::max();

} // namespace

QStringList InstrumentReadBack::functionKeywords(const QString& reply)
{
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    QStringList keywords;
    for (const QString& part : reply.split(whiteSpace, Qt::SkipEmptyParts)) {
        const QString keyword = part.toUpper();
        if (keyword != QLatin1String("EMPTY") && !keywords.contains(keyword))
            keywords << keyword;
    }
    keywords.sort();
    return keywords;
}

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
    // A selection counts when the instrument confirms it.
    if (!ReplyReader::ask(QStringLiteral("LIBRARY SELECT"), sent.name).confirms())
        return untoldContent(item);
    const std::optional<qint64> count = ReplyReader::ask(QStringLiteral("STANDARD GET COUNT")).integer(0, MaxReadBackCount);
    if (!count)
        return untoldContent(item);
    if (*count != sent.standards.size())
        return QCoreApplication::translate("InstrumentReadBack", "The instrument holds %1 of the %2 colours of %3.")
            .arg(QString::number(*count), QString::number(sent.standards.size()), item);
    for (int i = 0; i < sent.standards.size(); ++i) {
        const QPair<QString, QString>& standard = sent.standards.at(i);
        if (!ReplyReader::ask(QStringLiteral("STANDARD SELECT %1 INDEX").arg(i + 1)).confirms())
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
    if (!ReplyReader::ask(QStringLiteral("JOBTEMPLATE SELECT"), sent.name).confirms())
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
    return QString();
}
