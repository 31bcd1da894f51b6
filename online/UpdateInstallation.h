#pragma once

#include <QFileDevice>
#include <QString>

// The installation steps of a downloaded update archive, each result
// checked. They run off the GUI thread:
//  1. unpack the stored archive into a fresh private staging folder inside
//     the update folder;
//  2. copy the payload from it to the install path, replacing an earlier copy;
//  3. remove the staging folder, also after a failure.
class UpdateInstallation
{
public:
    struct Request
    {
        QString archive;          // the stored, checked download
        QString updateFolder;     // the private folder the staging folder is made in
        QString payload;          // the payload's path inside the archive
        QString installPath;      // where the payload is copied to
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    };

    // What failed, for the user; empty when the payload lies at the install path.
    static QString run(const Request& request);

private:
    static QString unpack(const Request& request, const QString& staging);
    static QString copy(const QString& source, const Request& request);
};
