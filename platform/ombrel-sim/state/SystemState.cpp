/*
 * Holds the instrument's identity, feature bits and capacities, and the name of the screen shown.
 * reset() fills in a complete default instrument, and load() then changes just the entries a state
 * file names, so a file may be partial. The screen stays out of save() and goes back to HOME on a
 * reset or a disconnect.
 */
#include "SystemState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(SystemState)

const QString SystemState::TotalFilesKind = QStringLiteral("totalfiles");

namespace {

const QString Serial = QStringLiteral("serialNumber");
const QString Model = QStringLiteral("model");
const QString VersionPrefix = QStringLiteral("versionPrefix");
const QString Firmware = QStringLiteral("firmwareVersion");
const QString Features = QStringLiteral("features");
const QString Capacities = QStringLiteral("capacities");

bool isHex(const QString& text)
{
    // Two digits make a byte, so an odd count is refused. Empty text passes and stands for no
    // feature bytes.
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return false;
    }
    return true;
}

} // namespace

QByteArray SystemState::allKnownFeatures()
{
    // Scan support, the capacity figures, the colour-library page, the tool
    // types, the measurement functions, CIELAB tools, M1 measurements.
    QList<int> bits{2, 33, 36, 39, 40, 41, 42, 43, 44, 45, 48, 96, 97, 98, 100, 112, 128};
    for (int bit = 65; bit <= 93; ++bit)
        bits << bit;
    // Seventeen bytes, because the highest bit, 128, is bit 0 of byte 16. A higher bit in the list
    // needs a longer array, or the loop below would write past its end.
    QByteArray bytes(128 / 8 + 1, '\0');
    for (const int bit : bits)
        bytes[bit / 8] = static_cast<char>(static_cast<uchar>(bytes.at(bit / 8)) | (1u << (bit % 8)));
    return bytes;
}

bool SystemState::isSerialNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 10)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void SystemState::reset()
{
    serialNumber = QStringLiteral("1042387");
    model = QStringLiteral("Ombrel_Ravin");
    versionPrefix = QStringLiteral("Ombrel Ravin Firmware");
    firmwareVersion = QStringLiteral("4.2.7105");
    features = allKnownFeatures();
    capacities = {
        {QStringLiteral("profiles"), 20},
        {QStringLiteral("libraries"), 50},
        {QStringLiteral("jobtemplates"), 50},
        {QStringLiteral("jobs"), 200},
        {QStringLiteral("samples"), 1000},
        {TotalFilesKind, 2000},
    };
    screen = QStringLiteral("HOME");
}

void SystemState::disconnected()
{
    screen = QStringLiteral("HOME");
}

QJsonValue SystemState::session() const
{
    return QJsonObject{{QStringLiteral("screen"), screen}};
}

QString SystemState::versionText() const
{
    return versionPrefix + QLatin1Char(' ') + firmwareVersion;
}

QJsonValue SystemState::save() const
{
    QJsonObject capacityObject;
    for (auto it = capacities.cbegin(); it != capacities.cend(); ++it)
        capacityObject.insert(it.key(), it.value());
    return QJsonObject{
        {Serial, serialNumber},
        {Model, model},
        {VersionPrefix, versionPrefix},
        {Firmware, firmwareVersion},
        {Features, QString::fromLatin1(features.toHex())},
        {Capacities, capacityObject},
    };
}

bool SystemState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    if (json.contains(Serial)) {
        // The serial number must be a JSON string: for a bare number toString() gives empty text,
        // which isSerialNumber() refuses.
        const QString serial = json.value(Serial).toString();
        if (!isSerialNumber(serial)) {
            *error = QStringLiteral("the serial number must be 1 to 10 digits");
            return false;
        }
        serialNumber = serial;
    }
    if (json.contains(Model))
        model = json.value(Model).toString();
    if (json.contains(VersionPrefix))
        versionPrefix = json.value(VersionPrefix).toString();
    if (json.contains(Firmware))
        firmwareVersion = json.value(Firmware).toString();
    if (json.contains(Features)) {
        const QString hex = json.value(Features).toString();
        if (!isHex(hex)) {
            *error = QStringLiteral("the features must be hexadecimal bytes");
            return false;
        }
        features = QByteArray::fromHex(hex.toLatin1());
    }
    if (json.contains(Capacities)) {
        const QJsonObject capacityObject = json.value(Capacities).toObject();
        for (auto it = capacityObject.begin(); it != capacityObject.end(); ++it) {
            // The fallback of -1 puts text, fractions and negative numbers through the same
            // refusal; 0 is a valid capacity.
            const int capacity = it.value().toInt(-1);
            if (capacity < 0) {
                *error = QStringLiteral("capacity of %1 is not a count").arg(it.key());
                return false;
            }
            // Entries are merged into the map: a kind the file does not name keeps its number, and
            // a new kind is added.
            capacities.insert(it.key(), capacity);
        }
    }
    return true;
}

} // namespace OmbrelSim
