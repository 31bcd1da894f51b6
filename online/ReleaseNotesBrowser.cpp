/*
 * Turns off link handling and answers resource requests with an invalid value, so nothing is
 * fetched.
 */
#include "ReleaseNotesBrowser.h"

ReleaseNotesBrowser::ReleaseNotesBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setSearchPaths(QStringList());
}

QVariant ReleaseNotesBrowser::loadResource(int, const QUrl&)
{
    return QVariant();
}
