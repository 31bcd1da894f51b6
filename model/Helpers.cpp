/*
 * Decides by the URL's scheme alone; no file is looked up.
 */
#include "Helpers.h"

QUrl Helpers::fromNSUrl(const QUrl& url)
{
    return url.isLocalFile() ? url : QUrl();
}
