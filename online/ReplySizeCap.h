#pragma once

#include <QtGlobal>

class QNetworkReply;

// Aborts a reply once its announced Content-Length or the bytes received pass
// a cap, and remembers that it did.
class ReplySizeCap
{
public:
    static void apply(QNetworkReply* reply, qint64 cap);
    // Whether `apply` aborted the reply for its size.
    static bool exceeded(const QNetworkReply* reply);
};
