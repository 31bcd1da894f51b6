#pragma once

// The form of an instrument backup file (".bkq"), as the instrument writes it
// and as its restore reads it: a JSON object of at most MaximumSize bytes
// with the backup's format (ClearTextFormat or SealedFormat) under
// FormatKey and the instrument's content, an object, under StateKey. The
// instrument's restore refuses anything else as "Not a backup file"; the
// program holds a new backup file to the same form before it tells the
// backup as complete. Header only: the instrument and the program share it.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>

#include <optional>

class BackupFileForm
{
public:
    // A backup file larger than this is not one the instrument wrote.
    static constexpr qint64 MaximumSize = 64 * 1024 * 1024;
    // Format 2 seals the passwords; format 1 held them in clear text and
    // still restores.
    static constexpr int SealedFormat = 2;
    static constexpr int ClearTextFormat = 1;

    static QLatin1String formatKey() { return QLatin1String("ombrelBackup"); }
    static QLatin1String stateKey() { return QLatin1String("state"); }
    static QLatin1String serialNumberKey() { return QLatin1String("serialNumber"); }

    // The backup's document when `bytes` are a backup file in form; nothing
    // for anything else (a part of one, another file).
    static std::optional<QJsonObject> read(const QByteArray& bytes)
    {
        if (bytes.size() > MaximumSize)
            return std::nullopt;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return std::nullopt;
        const QJsonObject backup = document.object();
        const int format = backup.value(formatKey()).toInt();
        if ((format != SealedFormat && format != ClearTextFormat) || !backup.value(stateKey()).isObject())
            return std::nullopt;
        return backup;
    }
};
