#pragma once

#include "StatePart.h"

#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The instrument's jobs ("collections" in its command language): known by their
// names, listed in the order they were made. A job is defined between
// "Collection Set New" and "Collection Store".
class JobState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("jobs"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    int usage(const QString& kind) const override;
    void disconnected() override;
    QJsonValue session() const override;

    QStringList jobs;

    // Not saved: the job being defined.
    bool defining = false;
    QString pendingName;
};

} // namespace OmbrelSim
