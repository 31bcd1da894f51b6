/*
 * Holds the device settings as texts by name, with the battery and the sample count beside them,
 * and converts them to and from JSON. The rows of DeviceSettingCommands drive the settings:
 * reset() fills the map from their defaults, setValue() asks them whether a text is acceptable,
 * and save() and load() walk them and skip those not marked as saved. load() passes each setting
 * through setValue(), so a stored value meets the same check as a live change.
 */
#include "DeviceState.h"

#include "DeviceSettingCommands.h"

#include <QJsonObject>

#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(DeviceState)

namespace {

const QString Battery = QStringLiteral("battery");
const QString Reading = QStringLiteral("reading");
const QString State = QStringLiteral("state");
const QString Samples = QStringLiteral("samples");

using Setting = DeviceSettingCommands::Setting;

} // namespace

const QStringList& DeviceState::batteryStates()
{
    static const QStringList states{QStringLiteral("GOOD"),      QStringLiteral("CHARGING"),
                                    QStringLiteral("LOW"),       QStringLiteral("ONE_THIRD"),
                                    QStringLiteral("TWO_THIRD"), QStringLiteral("CHARGE COMPLETE"),
                                    QStringLiteral("FULL"),      QStringLiteral("ABSENT"),
                                    QStringLiteral("FAULT")};
    return states;
}

void DeviceState::reset()
{
    m_values.clear();
    for (const Setting& setting : DeviceSettingCommands::settings())
        m_values.insert(setting.name, setting.defaultValue);
    batteryReading = 8.1;
    batteryState = QStringLiteral("GOOD");
    samples = 150;
}

int DeviceState::usage(const QString& kind) const
{
    return kind == Samples ? samples : 0;
}

QString DeviceState::value(const QString& name) const
{
    const Setting* setting = DeviceSettingCommands::find(name);
    // The lookup falls back to the row's default, so a setting absent from the map still answers.
    // A name without a row gives an empty text.
    return setting ? m_values.value(setting->name, setting->defaultValue) : QString();
}

bool DeviceState::setValue(const QString& name, const QString& value)
{
    const Setting* setting = DeviceSettingCommands::find(name);
    if (!setting || !DeviceSettingCommands::accepts(*setting, value))
        return false;
    // Keyed by the row's own name, which value() also looks up, so the two agree however find()
    // matched the argument.
    m_values.insert(setting->name, value);
    return true;
}

QJsonValue DeviceState::save() const
{
    QJsonObject json;
    for (const Setting& setting : DeviceSettingCommands::settings()) {
        if (!setting.saved)
            continue;
        const QString stored = value(setting.name);
        // A word is saved as its position in the row, so the order of a row's words is part of the
        // saved format: a stored 1 reads back as whatever word is then second.
        if (setting.kind == Setting::Words)
            json.insert(setting.name, setting.words.indexOf(stored));
        else if (setting.kind == Setting::Number)
            json.insert(setting.name, stored.toInt());
        else
            json.insert(setting.name, stored);
    }
    json.insert(Battery, QJsonObject{{Reading, batteryReading}, {State, batteryState}});
    json.insert(Samples, samples);
    return json;
}

bool DeviceState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    for (const Setting& setting : DeviceSettingCommands::settings()) {
        // A setting missing from the JSON keeps its present value; it is not put back to its
        // default.
        if (!setting.saved || !json.contains(setting.name))
            continue;
        const QJsonValue member = json.value(setting.name);
        QString text;
        if (setting.kind == Setting::Words) {
            const int index = member.toInt(-1);
            // A fraction or a non-number gives -1, which becomes an empty text here and is refused
            // below.
            text = index >= 0 && index < setting.words.size() && member.isDouble() ? setting.words.at(index) : QString();
        } else if (setting.kind == Setting::Number) {
            text = member.isDouble() ? QString::number(member.toInt(setting.low - 1)) : QString();
        } else {
            // Digits are exempt from the empty test below, so an empty text cannot mark a wrong
            // type for them; "x" does, being no digit.
            text = member.isString() ? member.toString() : QStringLiteral("x");
        }
        if ((setting.kind != Setting::Digits && text.isEmpty()) || !setValue(setting.name, text)) {
            *error = QStringLiteral("%1 is not a value of that setting").arg(setting.name);
            return false;
        }
    }
    if (json.contains(Battery)) {
        const QJsonObject battery = json.value(Battery).toObject();
        // A missing member falls back to the present one: {"state": "LOW"} changes the state and
        // keeps the reading.
        const double reading = battery.value(Reading).toDouble(batteryReading);
        const QString state = battery.value(State).toString(batteryState);
        if (!std::isfinite(reading) || reading < 0.0 || !batteryStates().contains(state)) {
            *error = QStringLiteral("the battery needs a reading of 0 or more and a known state");
            return false;
        }
        batteryReading = reading;
        batteryState = state;
    }
    if (json.contains(Samples)) {
        // A wrong type, a fraction and a negative number all end below zero, so one test refuses
        // them; 0 is a valid count.
        const int count = json.value(Samples).toInt(-1);
        if (count < 0) {
            *error = QStringLiteral("samples is not a count");
            return false;
        }
        samples = count;
    }
    return true;
}

} // namespace OmbrelSim
