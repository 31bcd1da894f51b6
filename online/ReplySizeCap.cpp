/*
 * Watches a reply's headers and progress, aborts it above the cap and leaves a mark on the reply
 * for exceeded() to read.
 */
#include "ReplySizeCap.h"

#include <QNetworkReply>

namespace {

const char* const PropertyExceeded = "ombrelSizeCapExceeded";

} // namespace

void ReplySizeCap::apply(QNetworkReply* reply, qint64 cap)
{
    auto tooLarge = [reply]() {
        if (reply->property(PropertyExceeded).toBool())
            return;
        // Set before abort(), which emits finished() while it runs, so a handler of that signal
        // already sees the mark.
        reply->setProperty(PropertyExceeded, true);
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, tooLarge]() {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        // The cap itself is allowed: with a cap of 100, a length of 100 passes and 101 aborts.
        if (length.isValid() && length.toLongLong() > cap)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [cap, tooLarge](qint64 received, qint64) {
        if (received > cap)
            tooLarge();
    });
}

bool ReplySizeCap::exceeded(const QNetworkReply* reply)
{
    return reply->property(PropertyExceeded).toBool();
}
