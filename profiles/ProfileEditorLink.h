#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class UserProfilesDetail;

// Keeps the tool boxes of the profile editors of the two user-profile pages
// in step. The pages are made on first use, in any order: each editor joins
// when its page is made, and from the second on, a change of the tool box in
// one editor (sgToolBoxRefresh) makes every other editor load its tool box
// again (LoadToolBoxTools). An editor that is destroyed leaves by itself.
class ProfileEditorLink : public QObject
{
    Q_OBJECT

public:
    explicit ProfileEditorLink(QObject* parent = nullptr);

    void add(UserProfilesDetail* editor);
    // Every editor that has joined and still lives.
    QList<UserProfilesDetail*> editors() const;
    // Makes every editor load its tool box again.
    void reloadToolBoxes();

private:
    QList<QPointer<UserProfilesDetail>> m_editors;
};
