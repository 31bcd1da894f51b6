#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace OmbrelSim {

// The secrets a backup file carries, enciphered as the instrument keeps its
// other secrets: with the service key of the instrument that wrote the file.
// The security password ("device"/"SecurityPassword") and each user
// profile's PIN ("profiles"/"list"/n/"password") are replaced by
// {"sealed": "<base64>"}: AES-128-CBC with a zero vector over one block of
// random bytes (so that equal PINs give different texts), the text's length
// as four bytes (most significant first), its UTF-8 bytes, and zero bytes up
// to a whole block. open() turns them back exactly.
class BackupSecrets
{
public:
    // The state as the backup file holds it.
    static QJsonObject seal(const QJsonObject& state, const QByteArray& key);
    // The state as the instrument holds it; false with a reason when a sealed
    // field does not open with this key.
    static bool open(QJsonObject* state, const QByteArray& key, QString* error);

private:
    static QJsonValue sealText(const QString& text, const QByteArray& key);
    static bool openText(const QJsonValue& sealed, const QByteArray& key, QString* text);
};

} // namespace OmbrelSim
