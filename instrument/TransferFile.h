#pragma once

#include <QString>
#include <QVector>

class QFile;

// The files handed to the instrument for transmission (the job-template
// transfer file "templateTransfer.qjb") live in a private folder of the user:
// "ombrel-transfer" under the runtime folder (or the cache folder when there is
// none), created with owner-only access, never a fixed name in the shared
// temporary folder. A file is created exclusively: an old file of the name is
// removed first and a file that appears in between is not written through.
class TransferFile
{
public:
    static constexpr const char* Extension = ".qjb";
    // The job-template transfer file, without folder and extension.
    static constexpr const char* TemplateTransferName = "templateTransfer";

    // The private folder, created when missing; empty (with the reason) when it
    // cannot be made, is not a folder of this user or is open to others.
    static QString folder(QString* error = nullptr);
    // "<folder>/<name>.qjb"; empty when the folder is not usable or `name` is
    // not a plain file name.
    static QString path(const QString& name, QString* error = nullptr);
    // Opens "<folder>/<name>.qjb" as a new file for writing, owner-only.
    static bool create(QFile& file, const QString& name, QString* error = nullptr);
    // Removes the transfer file of that name, if any.
    static void remove(const QString& name);
    // The job template the transfer file at `filePath` (as path() gives it)
    // announces in its "[JobTemplate]" section: its name (escapes decoded) and
    // its number of patches ("Size"), its read-only mark ("ReadOnly" 1; none:
    // writable), and the number of "[Tolerance]" sections of each "[Patch]",
    // in order. False when the file cannot be read or announces none.
    static bool announcedTemplate(const QString& filePath, QString* templateName, int* patchCount,
                                  bool* readOnly = nullptr, QVector<int>* tolerances = nullptr);

    // Removes every transfer file of the folder: at the start of the program,
    // what a run that was ended during a transfer left behind. A transfer
    // file is read only during its transfer; nothing is kept in it (an
    // overwrite keeps the old item in the local database).
    static void removeAll();
};
