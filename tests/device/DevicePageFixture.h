#pragma once

// The device settings page on the simulated instrument: the simulator loaded
// as the driver and connected, an instrument source that has read its
// features, and helpers to set the simulator's state and read what it saw.

#include "BatteryIndicator.h"
#include "DeviceProfileDetail.h"
#include "InstrumentSource.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "UvScanRatioJournal.h"

#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

class DevicePageFixture
{
public:
    bool load(QString* error)
    {
        QStandardPaths::setTestModeEnabled(true);
        return SimulatedInstrument::load(sim, error);
    }

    // A new default instrument, connected, and a new page initialised on it.
    // `features`: the feature bytes in hexadecimal (empty: all the program knows).
    void start(const QByteArray& features = QByteArray())
    {
        page.reset();
        source.reset();
        sim.Reset();
        sim.SetFeatures(features.constData());
        SimulatedInstrument::connect();
        // No earlier test's run has left the scan working settings to put back.
        UvScanRatioJournal::dropScanConditions(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)()));
        source = std::make_unique<InstrumentSource>(nullptr);
        source->ReadFeatures();
        page = std::make_unique<DeviceProfileDetail>();
        page->Initialize(source.get());
        sim.ClearCommandLog();
    }

    // Replaces members of the simulator's state sections: {"device": {...}}.
    bool setState(const QJsonObject& sections) { return SimulatedContent::setMembers(sim, sections); }

    QStringList commands() const { return SimulatedInstrument::commands(sim); }
    // Whether a refresh wrote to the instrument (it never should).
    bool wroteSettings() const
    {
        for (const QString& line : commands()) {
            if (line.contains(QLatin1String("Param Set"), Qt::CaseInsensitive))
                return true;
        }
        return false;
    }
    QString accessLevel() const { return QString::fromLatin1(sim.AccessLevel()); }

    template <class T>
    T* child(const char* name) const
    {
        return page->findChild<T*>(QLatin1String(name));
    }
    BatteryIndicator* battery() const { return page->findChild<BatteryIndicator*>(); }

    OmbrelSimControl sim;
    std::unique_ptr<InstrumentSource> source;
    std::unique_ptr<DeviceProfileDetail> page;
};
