#pragma once

#include <QString>

// One row of a list page.
struct GeneralListItem
{
    enum EListItemType : qint32 {
        E_ColorLibrary = 1,
        E_KolvaneLibrary = 2,          // subscribed cloud library whose cached palette file exists
        E_KolvaneLibraryMissing = 3,   // subscribed cloud library whose cached palette file is missing
        E_JobTemplate = 4,
        E_Job = 5,
        E_UserProfile = 6
    };

    static bool IsKnownType(qint32 type) { return type >= E_ColorLibrary && type <= E_UserProfile; }

    QString name;          // shown as the row's text
    QString description;   // shown as the row's tool tip; may be empty
    EListItemType type = E_ColorLibrary;
    bool readOnly = false;
};
