#pragma once

#include "StatePart.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace OmbrelSim {

// The instrument's job templates, the selected one, and the transfer through
// which the program hands it new templates: "StartLibraries" opens a transfer,
// each "AddLibrary;<path>" queues a transfer file (read when it is handed over),
// "Start TransmitLibraries" takes the queued files in as the instrument's long job.
class JobTemplateState : public StatePart
{
public:
    struct JobTemplate
    {
        QString name;
        bool readOnly = false;
    };

    // A file handed over for transmission.
    struct TransferFile
    {
        QString path;
        QByteArray content;
    };

    // A transfer file larger than this is not one the program writes.
    static constexpr qint64 MaxTransferFileSize = 16 * 1024 * 1024;
    static constexpr int MaxQueuedFiles = 50;

    QString key() const override { return QStringLiteral("jobTemplates"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    int usage(const QString& kind) const override;
    void disconnected() override;

    QList<JobTemplate> templates;

    // Not saved.
    QString selectedName;
    bool transferOpen = false;
    QList<TransferFile> queue;
    // Files whose transmission completed, in order; their templates are taken
    // in by the transfer-file reader.
    QList<TransferFile> received;

    int indexOf(const QString& name) const;
    JobTemplate* selected();
    bool remove(const QString& name);
    void removeAll();
};

} // namespace OmbrelSim
