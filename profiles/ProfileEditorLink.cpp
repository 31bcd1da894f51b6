/*
 * Joins editors pairwise by signal connections and holds them through guarded pointers, so a
 * destroyed editor reads as null and drops out of the list.
 */
#include "ProfileEditorLink.h"

#include "UserProfilesDetail.h"

ProfileEditorLink::ProfileEditorLink(QObject* parent)
    : QObject(parent)
{
}

void ProfileEditorLink::add(UserProfilesDetail* editor)
{
    if (!editor || editors().contains(editor))
        return;
    // With A and B joined, adding C makes four connections: C to A, A to C, C to B and B to C.
    for (UserProfilesDetail* other : editors()) {
        connect(editor, &UserProfilesDetail::sgToolBoxRefresh, other, &UserProfilesDetail::LoadToolBoxTools);
        connect(other, &UserProfilesDetail::sgToolBoxRefresh, editor, &UserProfilesDetail::LoadToolBoxTools);
    }
    m_editors.append(editor);
}

QList<UserProfilesDetail*> ProfileEditorLink::editors() const
{
    QList<UserProfilesDetail*> living;
    for (const QPointer<UserProfilesDetail>& editor : m_editors)
        if (editor)
            living.append(editor.data());
    return living;
}

void ProfileEditorLink::reloadToolBoxes()
{
    for (UserProfilesDetail* editor : editors())
        editor->LoadToolBoxTools();
}
