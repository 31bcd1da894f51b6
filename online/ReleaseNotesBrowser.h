#pragma once

#include <QTextBrowser>

// Shows release notes that come from the download server, which are outside
// input: links are not followed on a click, and no resource the notes name
// (an image, a style sheet, a local file) is loaded.
class ReleaseNotesBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit ReleaseNotesBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
