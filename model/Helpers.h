#pragma once

#include <QUrl>

// Small platform helpers of drag and drop.
class Helpers
{
public:
    // The local-file URL of a file dropped from the desktop. Desktops on Linux
    // deliver "file:" URLs, which pass through unchanged; any other URL names
    // no local file and gives an empty URL.
    static QUrl fromNSUrl(const QUrl& url);
};
