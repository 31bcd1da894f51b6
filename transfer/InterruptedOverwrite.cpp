#include "InterruptedOverwrite.h"

#include <QSettings>
#include <QVariantList>
#include <QVariantMap>

namespace {

const QString KindField = QStringLiteral("kind");
const QString NameField = QStringLiteral("name");
const QString KeptField = QStringLiteral("kept");

bool sameItem(const QVariant& record, InterruptedOverwrite::Kind kind, const QString& name)
{
    const QVariantMap fields = record.toMap();
    return fields.value(KindField).toInt() == int(kind) && fields.value(NameField).toString() == name;
}

} // namespace

void InterruptedOverwrite::begin(Kind kind, const QString& name, const QString& kept)
{
    QSettings settings;
    QVariantList records = settings.value(QLatin1String(Key)).toList();
    for (int i = records.size() - 1; i >= 0; --i) {
        if (sameItem(records.at(i), kind, name))
            records.removeAt(i);
    }
    records.append(QVariantMap{{KindField, int(kind)}, {NameField, name}, {KeptField, kept}});
    settings.setValue(QLatin1String(Key), records);
    settings.sync();
}

void InterruptedOverwrite::finish(Kind kind, const QString& name)
{
    QSettings settings;
    if (!settings.contains(QLatin1String(Key)))
        return;
    QVariantList records = settings.value(QLatin1String(Key)).toList();
    for (int i = records.size() - 1; i >= 0; --i) {
        if (sameItem(records.at(i), kind, name))
            records.removeAt(i);
    }
    if (records.isEmpty())
        settings.remove(QLatin1String(Key));
    else
        settings.setValue(QLatin1String(Key), records);
    settings.sync();
}

QList<InterruptedOverwrite::Item> InterruptedOverwrite::take()
{
    QSettings settings;
    QList<Item> items;
    for (const QVariant& record : settings.value(QLatin1String(Key)).toList()) {
        const QVariantMap fields = record.toMap();
        const int kind = fields.value(KindField).toInt();
        Item item;
        item.kind = Kind(kind);
        item.name = fields.value(NameField).toString();
        item.kept = fields.value(KeptField).toString();
        // A record this program could not have written is left out.
        if (kind < int(Kind::ColorLibrary) || kind > int(Kind::UserProfile) || item.name.isEmpty()
            || item.kept.isEmpty())
            continue;
        items.append(item);
    }
    if (settings.contains(QLatin1String(Key))) {
        settings.remove(QLatin1String(Key));
        settings.sync();
    }
    return items;
}
