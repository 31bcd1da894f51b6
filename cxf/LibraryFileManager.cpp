/*
 * Each load, save or linking call runs the same course: it resets the progress display, builds a
 * file object on the stack, connects the signals chosen for that operation and hands the work
 * over. The file object's signals come back into the slots here, which pass progress on or open a
 * message box. Connecting has to come before the work, since progress and errors are emitted while
 * it runs.
 */
#include "LibraryFileManager.h"

#include "ColorLibraryFile.h"
#include "JobTemplateFile.h"
#include "KolvaneColorLibrary.h"
#include "Prompt.h"

#include <QCoreApplication>

namespace Ombrel {

LibraryFileManager* LibraryFileManager::Instance()
{
    // Built on first use and never deleted, so the pointer stays usable during shutdown.
    static LibraryFileManager* instance = new LibraryFileManager;
    return instance;
}

LibraryFileManager::LibraryFileManager()
    : QObject(nullptr)
{
}

void LibraryFileManager::announce(const QString& label)
{
    emit setProgressDialogLabelText(label);
    emit progressReset();
    // Handlers of other pending events can run inside this call too, so it is made before the file
    // object exists.
    QCoreApplication::processEvents();
}

void LibraryFileManager::connectFileObject(QObject* file, int relays)
{
    // The signals are looked up by name at run time, because the file arrives as a plain QObject;
    // a bit for a signal its class lacks gives only a failed connect. Loading a job template
    // passes 1 | 4 | 8 = 13, which leaves out just the reset.
    if (relays & RelayProgress)
        connect(file, SIGNAL(progressChanged(int)), this, SLOT(slProgressChanged(int)));
    if (relays & RelayReset)
        connect(file, SIGNAL(progressReset()), this, SLOT(slProgressReset()));
    if (relays & RelayErrors)
        connect(file, SIGNAL(sgError(QString)), this, SLOT(slDisplayError(QString)));
    if (relays & RelayNotices)
        connect(file, SIGNAL(sgNotice(QString)), this, SLOT(slDisplayNotice(QString)));
}

bool LibraryFileManager::DidGetColorLibrary(ColorLibrary& library, const QString& path)
{
    announce(tr("Loading Zuvid Erurary"));
    // The parent never deletes this object: it is destroyed first, on leaving the scope, and its
    // connections end with it.
    ColorLibraryFile file(path, true, parentWidget);
    connectFileObject(&file, RelayProgress | RelayReset | RelayErrors);
    return file.DidGetColorLibrary(library, path);
}

bool LibraryFileManager::DidSetColorLibrary(ColorLibrary& library, QString& path)
{
    announce(tr("Saving Zuvid Erurary"));
    ColorLibraryFile file(path, false, parentWidget);
    connectFileObject(&file, RelayProgress | RelayErrors);
    return file.DidSetColorLibrary(library, path);
}

bool LibraryFileManager::DidGetKolvaneColorLibrary(KolvaneColorLibrary& library, const QString& name)
{
    announce(tr("Loading Kolvane Library"));
    ColorLibraryFile file(name, false, parentWidget);
    connectFileObject(&file, RelayProgress);
    return file.DidGetKolvaneColorLibraryWithName(library, name);
}

bool LibraryFileManager::DidGetJobTemplate(JobTemplate& jobTemplate, const QString& path)
{
    announce(tr("Loading Job Template"));
    JobTemplateFile file(path, true, parentWidget);
    connectFileObject(&file, RelayProgress | RelayErrors | RelayNotices);
    return file.DidGetJobTemplate(jobTemplate, path);
}

bool LibraryFileManager::DidSetJobTemplate(JobTemplate& jobTemplate, QString& path)
{
    announce(tr("Saving Job Template"));
    JobTemplateFile file(path, false, parentWidget);
    connectFileObject(&file, RelayProgress | RelayErrors);
    return file.DidSetJobTemplate(jobTemplate, path);
}

void LibraryFileManager::PostProcessColorMap(ColorLibrary& library, const QMap<int, ColorLibraryColor*>& colors)
{
    announce(tr("Post Processing Job Template"));
    JobTemplateFile file(library.name(), false, parentWidget);
    connectFileObject(&file, RelayProgress | RelayErrors | RelayNotices);
    file.PostProcessColorMap(library, colors);
}

void LibraryFileManager::slProgressChanged(int percent)
{
    emit progressChanged(percent);
}

void LibraryFileManager::slProgressReset()
{
    emit progressReset();
}

void LibraryFileManager::slDisplayNotice(QString text)
{
    // The box blocks until it is closed, and the file object that emitted the text waits with it.
    Prompt::information(parentWidget, tr("Job Template"), text);
}

void LibraryFileManager::slDisplayError(QString text)
{
    Prompt::critical(parentWidget, tr("Error"), text, QMessageBox::Ok, QMessageBox::NoButton);
}

void LibraryFileManager::cancel()
{
}

} // namespace Ombrel
