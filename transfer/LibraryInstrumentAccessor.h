#pragma once

#include <QObject>
#include <QString>

// Base of the accessors that move one whole library between the instrument and
// the core model: the progress signals they share.
class LibraryInstrumentAccessor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void sgSetProgressDialogLabelText(QString text);
    void sgProgressReset();
    void sgProgressChanged(int percent);
    void sgError(QString text);
};
