#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class QWidget;

namespace Ombrel {

class ColorLibrary;
class ColorLibraryColor;
class JobTemplate;
class KolvaneColorLibrary;

// The one front through which colour libraries and job templates are loaded
// from and saved to CxF3 files, cloud libraries loaded from the palette cache,
// and patches read from the instrument linked. Each call announces its work on
// the shared progress dialog, builds a file object for that call alone, relays
// its progress, shows each of its error texts (and a job template's notices)
// in a box and returns its result unchanged. A process-wide singleton of the
// GUI thread.
class LibraryFileManager : public QObject
{
    Q_OBJECT

public:
    static LibraryFileManager* Instance();

    // Parent of the error boxes and of the file objects; null until the main
    // window sets itself.
    QWidget* parentWidget = nullptr;

    virtual bool DidGetColorLibrary(ColorLibrary& library, const QString& path);
    virtual bool DidSetColorLibrary(ColorLibrary& library, QString& path);
    // A cloud library by its name; a failure shows no box.
    virtual bool DidGetKolvaneColorLibrary(KolvaneColorLibrary& library, const QString& name);
    virtual bool DidGetJobTemplate(JobTemplate& jobTemplate, const QString& path);
    virtual bool DidSetJobTemplate(JobTemplate& jobTemplate, QString& path);

    // Hangs the tints of `colors` under their solids in `library` and adds the
    // other patches; takes ownership of every value of `colors`.
    void PostProcessColorMap(ColorLibrary& library, const QMap<int, ColorLibraryColor*>& colors);

signals:
    void setProgressDialogLabelText(QString text);
    void progressChanged(int percent);
    void progressReset();
    void progressCancel();

public slots:
    void slProgressChanged(int percent);
    void slProgressReset();
    // A modal critical box "Error" with the text.
    void slDisplayError(QString text);
    // A modal information box "Job Template" with the text.
    void slDisplayNotice(QString text);
    // A running load or save cannot be cancelled: does nothing.
    void cancel();

private:
    LibraryFileManager();

    // The steps every operation begins with: the label, a progress reset, and
    // one turn of the event loop so that the dialog shows them.
    void announce(const QString& label);
    enum Relay { RelayProgress = 1, RelayReset = 2, RelayErrors = 4, RelayNotices = 8 };
    void connectFileObject(QObject* file, int relays);
};

} // namespace Ombrel
