#pragma once

#include "StatePart.h"

#include <QByteArray>
#include <QMap>
#include <QString>

namespace OmbrelSim {

// The instrument's identity and system data: serial number, model, firmware,
// feature bitmap and capacities, and the screen it shows.
class SystemState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("system"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;
    QJsonValue session() const override;

    // Digits only.
    QString serialNumber;
    // The model key ("Ombrel_Ravin"); the film edition's version text carries "KZ".
    QString model;
    // The words before the version number in the reply to "VERSION GET".
    QString versionPrefix;
    QString firmwareVersion;
    // Feature bits: bit n is bit n mod 8 of byte n div 8.
    QByteArray features;
    // Kind ("profiles", "libraries", "samples", ...) to the number of items the
    // instrument can hold; "totalfiles" is what all its files together can hold.
    QMap<QString, int> capacities;
    static const QString TotalFilesKind;

    // Not saved: the screen shown ("HOME", "SYNC", ...).
    QString screen;

    // "Ombrel Ravin Firmware 4.2.7105"
    QString versionText() const;
    // Every feature bit the program knows of.
    static QByteArray allKnownFeatures();
    static bool isSerialNumber(const QString& text);
};

} // namespace OmbrelSim
