#pragma once

#include "TableSet.h"

#include <QObject>
#include <QString>

#include <memory>

// Common base of the whole-library readers and writers of the local database:
// the table set that names the tables of one kind of library, the keep-going
// flag of a running read or store, and the progress signals. Each accessor
// serves one call of the local data source and is destroyed after it.
class LibraryDBAccessor : public QObject
{
    Q_OBJECT

public:
    // Takes ownership of `tableSet`.
    explicit LibraryDBAccessor(TableSet* tableSet, QObject* parent = nullptr);
    ~LibraryDBAccessor() override;

signals:
    void sgSetProgressDialogLabelText(QString text);
    void sgProgressReset();
    void sgProgressChanged(int percent);
    void sgError(QString message);

protected:
    // Set when a read or store begins; the colour loops stop when it is false.
    bool _keepGoing = false;
    std::unique_ptr<TableSet> _tableSet;
};
