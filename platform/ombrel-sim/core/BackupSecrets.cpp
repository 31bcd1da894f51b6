/*
 * Enciphers and deciphers the passwords inside a backup's JSON state. seal() and open() both walk
 * the state with forEachSecret, each on a copy, and hand the secrets found to sealText() or
 * openText(). Those two must stay exact mirrors: the random block, four-byte length, text and zero
 * padding laid down by one are taken apart and checked by the other. Both directions need the same
 * key.
 */
#include "BackupSecrets.h"

#include "ServiceCipher.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QtEndian>

namespace OmbrelSim {

namespace {

constexpr int Block = 16;
constexpr int LengthBytes = 4;
// Far above any password the instrument holds: a larger length is no text of ours.
constexpr int MaximumText = 4096;

// The JSON names looked up below. A secret whose name no longer matches the state is skipped
// without an error, so seal() would leave it readable in the backup.
const QString Sealed = QStringLiteral("sealed");
const QString Device = QStringLiteral("device");
const QString SecurityPassword = QStringLiteral("SecurityPassword");
const QString Profiles = QStringLiteral("profiles");
const QString List = QStringLiteral("list");
const QString Password = QStringLiteral("password");

// Applies `change` to the security password and every profile's PIN; false
// at the first field it refuses.
template <class Change>
bool forEachSecret(QJsonObject* state, Change change)
{
    // Qt's JSON objects and arrays are values: value() gives a copy, so a changed level has to be
    // inserted back into the one above it, here and for the profiles.
    if (state->contains(Device)) {
        QJsonObject device = state->value(Device).toObject();
        if (device.contains(SecurityPassword)) {
            QJsonValue value = device.value(SecurityPassword);
            if (!change(&value))
                return false;
            device.insert(SecurityPassword, value);
            state->insert(Device, device);
        }
    }
    if (state->contains(Profiles)) {
        QJsonObject profiles = state->value(Profiles).toObject();
        QJsonArray list = profiles.value(List).toArray();
        for (int i = 0; i < list.size(); ++i) {
            QJsonObject profile = list.at(i).toObject();
            if (!profile.contains(Password))
                continue;
            QJsonValue value = profile.value(Password);
            if (!change(&value))
                return false;
            profile.insert(Password, value);
            list.replace(i, profile);
        }
        profiles.insert(List, list);
        state->insert(Profiles, profiles);
    }
    return true;
}

} // namespace

QJsonObject BackupSecrets::seal(const QJsonObject& state, const QByteArray& key)
{
    QJsonObject sealed = state;
    // The result needs no check, as this change refuses nothing.
    forEachSecret(&sealed, [&key](QJsonValue* value) {
        *value = sealText(value->toString(), key);
        return true;
    });
    return sealed;
}

bool BackupSecrets::open(QJsonObject* state, const QByteArray& key, QString* error)
{
    // Works on a copy, so that a field refused after others have opened leaves *state untouched.
    QJsonObject opened = *state;
    const bool ok = forEachSecret(&opened, [&key](QJsonValue* value) {
        QString text;
        if (!openText(*value, key, &text))
            return false;
        *value = text;
        return true;
    });
    if (!ok) {
        *error = QStringLiteral("a password in the backup does not open with this instrument's key");
        return false;
    }
    *state = opened;
    return true;
}

QJsonValue BackupSecrets::sealText(const QString& text, const QByteArray& key)
{
    const QByteArray bytes = text.toUtf8();
    QByteArray plain(Block, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(plain.data()),
                                         reinterpret_cast<quint32*>(plain.data() + Block));
    char length[LengthBytes];
    qToBigEndian<quint32>(static_cast<quint32>(bytes.size()), length);
    plain.append(length, LengthBytes);
    plain.append(bytes);
    // The outer remainder keeps a whole block of zeros from being added. A PIN of 4 bytes gives 16
    // + 4 + 4 = 24, so 8 zeros make 32; a text of 12 bytes ends at 32 already and gets none.
    plain.append((Block - plain.size() % Block) % Block, '\0');
    return QJsonObject{{Sealed, QString::fromLatin1(ServiceCipher::encrypt(key, plain).toBase64())}};
}

bool BackupSecrets::openText(const QJsonValue& sealed, const QByteArray& key, QString* text)
{
    if (!sealed.isObject() || !sealed.toObject().value(Sealed).isString())
        return false;
    const QByteArray cipher = QByteArray::fromBase64(sealed.toObject().value(Sealed).toString().toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray plain = ServiceCipher::decrypt(key, cipher);
    if (plain.size() < Block + LengthBytes)
        return false;
    const quint32 length = qFromBigEndian<quint32>(plain.constData() + Block);
    const int end = Block + LengthBytes + static_cast<int>(length);
    // The text must end inside the data and leave less than a block of padding. In 32 bytes a
    // length of 4 ends at 24 and leaves 8; in 48 bytes it would leave 24 and is refused.
    if (length > MaximumText || end > plain.size() || plain.size() - end >= Block)
        return false;
    for (int i = end; i < plain.size(); ++i) {
        if (plain.at(i) != '\0')
            return false;
    }
    *text = QString::fromUtf8(plain.mid(Block + LengthBytes, static_cast<int>(length)));
    return true;
}

} // namespace OmbrelSim
