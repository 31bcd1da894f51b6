#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class QIODevice;

// What an update description of the download server says, read with a
// streaming reader:
//   <Body>
//     <Latest_Version><Version>1.8</Version><Date>MM/dd/yyyy</Date><Build>3900</Build></Latest_Version>
//     <Release_Notes><v1.8><en>address</en><de>address</de></v1.8></Release_Notes>
//     <Files_Needed><Default sha256="...">address</Default><1.7>address</1.7></Files_Needed>
//   </Body>
// or <Error><ErrorCode>7</ErrorCode></Error>. `Body` and `Error` are found
// below a root of any name; unknown children are skipped. A malformed document
// ends the reading; what was read until then is kept.
struct UpdateDescription
{
    enum Content {
        Everything,        // the update description of a check
        FilesNeededOnly    // the description of a firmware reflash
    };

    QString version;
    QString build;
    QDate date;
    QString notesAddress;   // in the language asked for, else English
    QString filesNeeded;    // payload address for the installed version, else the default one
    QString sha256;         // lower-case digest of that payload; empty when none or malformed
    QStringList errorCodes; // each ErrorCode of an Error element
    QString xmlError;       // why the reading stopped early; empty when it did not

    // Whether the description names a version and its build (a version of
    // decimal numbers joined by ".", a build of digits): only then did a check
    // learn what the latest version is. An empty or non-XML answer, an error
    // document, or a version without its build names none.
    bool namesLatestVersion() const;

    // `language` is a two-letter code such as "de"; `installedVersion` names
    // the Files_Needed child meant for this installation.
    static UpdateDescription read(QIODevice* device, Content content, const QString& language,
                                  const QString& installedVersion);
};
