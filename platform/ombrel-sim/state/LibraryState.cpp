/*
 * Keeps the colour libraries with their standards, the current selection, and the library and
 * standard being built up. Resetting and loading both fill the library list and then go through
 * disconnected(), which clears the selection and the unfinished work. The same JSON form of a
 * standard serves the saved state, the session summary and the comparison with an earlier state.
 * Loading reads everything into local values first and replaces the list only once all of it has
 * been accepted.
 */
#include "LibraryState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(LibraryState)

namespace {

// Writing and reading share these keys. Renaming one makes older saved states lose that value,
// which then falls back to its default or has the state refused.
const QString List = QStringLiteral("list");
const QString Name = QStringLiteral("name");
const QString ReadOnly = QStringLiteral("readOnly");
const QString Size = QStringLiteral("size");
const QString Standards = QStringLiteral("standards");
const QString Guid = QStringLiteral("guid");
const QString Cloud = QStringLiteral("cloud");
const QString CalibrationStandard = QStringLiteral("calibrationStandard");
const QString DensityBase = QStringLiteral("densityBase");
const QString Reflectance = QStringLiteral("reflectance");
const QString ColorSpaces = QStringLiteral("colorSpaces");
const QString Tolerances = QStringLiteral("tolerances");
const QString Notes = QStringLiteral("notes");
const QString Slot = QStringLiteral("slot");
const QString Enabled = QStringLiteral("enabled");
const QString Type = QStringLiteral("type");
const QString IllumObs = QStringLiteral("illumObs");
const QString IllumFilter = QStringLiteral("illumFilter");
const QString DensityStatus = QStringLiteral("densityStatus");
const QString Data = QStringLiteral("data");
const QString High = QStringLiteral("high");
const QString Low = QStringLiteral("low");
const QString Coefficients = QStringLiteral("coefficients");
const QString Text = QStringLiteral("text");

QJsonArray numbersToJson(const QVector<double>& values)
{
    QJsonArray array;
    for (const double v : values)
        array.append(v);
    return array;
}

bool numbersFromJson(const QJsonValue& value, int maxCount, QVector<double>* out, QString* error)
{
    out->clear();
    // A missing key is an empty list and no error, but a null or any other value that is not a
    // list is refused. Only the upper limit is checked here; a caller that needs an exact count
    // checks it afterwards.
    if (value.isUndefined())
        return true;
    const QJsonArray array = value.toArray();
    if (!value.isArray() || array.size() > maxCount) {
        *error = QStringLiteral("a list of at most %1 numbers expected").arg(maxCount);
        return false;
    }
    for (const QJsonValue& v : array) {
        if (!v.isDouble() || !std::isfinite(v.toDouble())) {
            *error = QStringLiteral("a value that is not a number");
            return false;
        }
        out->append(v.toDouble());
    }
    return true;
}

bool slotNumber(const QJsonObject& json, int max, int* slot, QString* error)
{
    *slot = json.value(Slot).toInt(0);
    // A missing slot number, or one that is not a whole number, reads as 0 and is refused here
    // with the rest.
    if (*slot < 1 || *slot > max) {
        *error = QStringLiteral("slot numbers lie between 1 and %1").arg(max);
        return false;
    }
    return true;
}

LibraryState::Standard processStandard(const QString& name, const QString& guid, double l, double a, double b)
{
    LibraryState::Standard standard;
    standard.name = name;
    standard.guid = guid;
    standard.calibrationStandard = QStringLiteral("VOKZ");
    LibraryState::ColorSpaceSlot slot;
    slot.enabled = true;
    slot.type = QStringLiteral("LAB");
    slot.illumObs = QStringLiteral("D50/2");
    slot.illumFilter = QStringLiteral("M1");
    slot.data = {l, a, b, 0.0};
    // Slots count from 1, the lowest number slotNumber() accepts when the standard is loaded back.
    standard.colorSpaces.insert(1, slot);
    return standard;
}

} // namespace

void LibraryState::reset()
{
    libraries.clear();
    Library process;
    process.name = QStringLiteral("Process Colours");
    process.readOnly = true;
    // Room for the four standards and 100 more, the same margin load() gives a library saved
    // without a size.
    process.size = 104;
    process.standards = {
        processStandard(QStringLiteral("Cyan"), QStringLiteral("5c0e2a61-8f0b-4b9e-9a55-1b7f2f6a0c01"), 55, -37, -50),
        processStandard(QStringLiteral("Magenta"), QStringLiteral("5c0e2a61-8f0b-4b9e-9a55-1b7f2f6a0c02"), 48, 74, -3),
        processStandard(QStringLiteral("Yellow"), QStringLiteral("5c0e2a61-8f0b-4b9e-9a55-1b7f2f6a0c03"), 89, -5, 93),
        processStandard(QStringLiteral("Black"), QStringLiteral("5c0e2a61-8f0b-4b9e-9a55-1b7f2f6a0c04"), 16, 0, 0),
    };
    libraries.append(process);
    disconnected();
}

void LibraryState::disconnected()
{
    // A library still open is dropped whole, with the standards it has so far; the others keep
    // their order.
    libraries.erase(std::remove_if(libraries.begin(), libraries.end(), [](const Library& l) { return l.open; }),
                    libraries.end());
    // The selection goes even when the selected library stays in the list.
    selectedName.clear();
    selectedStandard = 0;
    defining = false;
    pendingLibrary = Library();
    building = false;
    pendingStandard = Standard();
}

QJsonValue LibraryState::session() const
{
    QJsonArray standards;
    for (const Standard& standard : pendingLibrary.standards)
        standards.append(standardToJson(standard));
    QJsonObject building = standardToJson(pendingStandard);
    // standardToJson() leaves the note type out, as it matters only while a standard is being
    // built, so it is added here. The local object hides the member `building`, which is why the
    // flag is read through `this` below.
    building.insert(QStringLiteral("noteType"), pendingStandard.noteType);
    return QJsonObject{
        {QStringLiteral("selectedName"), selectedName},
        {QStringLiteral("selectedStandard"), selectedStandard},
        {QStringLiteral("defining"), defining},
        {QStringLiteral("pendingLibrary"),
         QJsonObject{{Name, pendingLibrary.name}, {ReadOnly, pendingLibrary.readOnly}, {Size, pendingLibrary.size},
                     {Standards, standards}}},
        {QStringLiteral("building"), building},
        {QStringLiteral("buildingOpen"), this->building},
    };
}

// Goes from cheap to costly: plain members first, then whether the lists still share their data,
// and the JSON forms only when they do not. Lists that share data are equal for certain; lists
// that do not may still hold the same values, so only the JSON decides. `earlier` must be a
// LibraryState, as the cast does not check it.
bool LibraryState::sameAs(const StatePart& earlier) const
{
    const auto& before = static_cast<const LibraryState&>(earlier);
    if (selectedName != before.selectedName || selectedStandard != before.selectedStandard
        || defining != before.defining || building != before.building)
        return false;
    // What is being built: small but for a library's standards.
    const bool pendingShared = pendingLibrary.standards.isSharedWith(before.pendingLibrary.standards)
                               && pendingLibrary.name == before.pendingLibrary.name
                               && pendingLibrary.readOnly == before.pendingLibrary.readOnly
                               && pendingLibrary.size == before.pendingLibrary.size
                               && standardToJson(pendingStandard) == standardToJson(before.pendingStandard)
                               && pendingStandard.noteType == before.pendingStandard.noteType;
    // Reached with unshared standards or a differing pending value. A list that was detached but
    // holds equal standards gives equal sessions and does not count as a change.
    if (!pendingShared && session() != before.session())
        return false;
    return libraries.isSharedWith(before.libraries) || save() == before.save();
}

int LibraryState::usage(const QString& kind) const
{
    if (kind == QLatin1String("libraries"))
        return libraries.size();
    // Any kind other than "libraries" and "standards" gives 0.
    int standards = 0;
    if (kind == QLatin1String("standards")) {
        for (const Library& library : libraries)
            standards += library.standards.size();
    }
    return standards;
}

int LibraryState::indexOf(const QString& name) const
{
    // The comparison is exact, letter case included, and the first match wins; load() refuses
    // duplicate names so that there is only one.
    for (int i = 0; i < libraries.size(); ++i) {
        if (libraries.at(i).name == name)
            return i;
    }
    return -1;
}

LibraryState::Library* LibraryState::selected()
{
    // An empty name means that nothing is selected, and a name no longer in the list gives null as
    // well.
    const int index = selectedName.isEmpty() ? -1 : indexOf(selectedName);
    // The pointer leads into the list itself, so it must not be kept across adding or removing
    // libraries. Taking it also detaches a list shared with an earlier copy, after which sameAs()
    // has to compare the contents.
    return index < 0 ? nullptr : &libraries[index];
}

bool LibraryState::remove(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    libraries.removeAt(index);
    // The standard number counts within the selected library, so it is cleared along with the
    // name. Removing another library leaves the selection alone, since it goes by name and not by
    // position.
    if (selectedName == name) {
        selectedName.clear();
        selectedStandard = 0;
    }
    return true;
}

void LibraryState::removeAll()
{
    // A library or standard being built is not touched; disconnected() is what drops those.
    libraries.clear();
    selectedName.clear();
    selectedStandard = 0;
}

QJsonObject LibraryState::standardToJson(const Standard& standard)
{
    QJsonObject reflectance;
    for (auto it = standard.reflectance.cbegin(); it != standard.reflectance.cend(); ++it)
        reflectance.insert(it.key(), numbersToJson(it.value()));
    QJsonArray colorSpaces;
    // Each slot is written with its number, because the slots in use need not be consecutive:
    // slots 1 and 3 must not come back as 1 and 2.
    for (auto it = standard.colorSpaces.cbegin(); it != standard.colorSpaces.cend(); ++it) {
        const ColorSpaceSlot& s = it.value();
        colorSpaces.append(QJsonObject{
            {Slot, it.key()}, {Enabled, s.enabled}, {Type, s.type}, {IllumObs, s.illumObs},
            {IllumFilter, s.illumFilter}, {DensityStatus, s.densityStatus}, {Data, numbersToJson(s.data)},
        });
    }
    QJsonArray tolerances;
    for (auto it = standard.tolerances.cbegin(); it != standard.tolerances.cend(); ++it) {
        const ToleranceSlot& t = it.value();
        tolerances.append(QJsonObject{
            {Slot, it.key()}, {Enabled, t.enabled}, {Type, t.type}, {High, numbersToJson(t.high)},
            {Low, numbersToJson(t.low)}, {Coefficients, numbersToJson(t.coefficients)},
            {DensityStatus, t.densityStatus}, {IllumFilter, t.illumFilter}, {IllumObs, t.illumObs},
        });
    }
    QJsonArray notes;
    for (const Note& note : standard.notes)
        notes.append(QJsonObject{{Type, note.type}, {Text, note.text}});
    return QJsonObject{
        {Name, standard.name},
        {Guid, standard.guid},
        {Cloud, standard.cloud},
        {CalibrationStandard, standard.calibrationStandard},
        {DensityBase, standard.densityBase},
        {Reflectance, reflectance},
        {ColorSpaces, colorSpaces},
        {Tolerances, tolerances},
        {Notes, notes},
    };
}

bool LibraryState::standardFromJson(const QJsonObject& json, Standard* standard, QString* error)
{
    // Filled in place of `*standard`, which stays unchanged when any part is refused.
    Standard read;
    read.name = json.value(Name).toString();
    read.guid = json.value(Guid).toString();
    read.cloud = json.value(Cloud).toBool(false);
    read.calibrationStandard = json.value(CalibrationStandard).toString();
    read.densityBase = json.value(DensityBase).toString();

    const QJsonObject reflectance = json.value(Reflectance).toObject();
    for (auto it = reflectance.constBegin(); it != reflectance.constEnd(); ++it) {
        QVector<double> values;
        if (!numbersFromJson(it.value(), ReflectanceCount, &values, error))
            return false;
        // numbersFromJson() has already refused more than 31 values; this refuses fewer, so 30
        // values fail here, and so does an empty list.
        if (values.size() != ReflectanceCount) {
            *error = QStringLiteral("reflectance of %1 values; %2 expected").arg(values.size()).arg(ReflectanceCount);
            return false;
        }
        read.reflectance.insert(it.key(), values);
    }
    for (const QJsonValue& entry : json.value(ColorSpaces).toArray()) {
        const QJsonObject o = entry.toObject();
        int slot = 0;
        ColorSpaceSlot s;
        // The data may hold up to four numbers or be missing, but the slot number is required; an
        // entry that is not an object has none and is refused too.
        if (!slotNumber(o, MaxColorSpaceSlots, &slot, error) || !numbersFromJson(o.value(Data), 4, &s.data, error))
            return false;
        s.enabled = o.value(Enabled).toBool(false);
        s.type = o.value(Type).toString();
        s.illumObs = o.value(IllumObs).toString();
        s.illumFilter = o.value(IllumFilter).toString();
        s.densityStatus = o.value(DensityStatus).toString();
        read.colorSpaces.insert(slot, s);
    }
    for (const QJsonValue& entry : json.value(Tolerances).toArray()) {
        const QJsonObject o = entry.toObject();
        int slot = 0;
        ToleranceSlot t;
        // The limits take up to four numbers each and the coefficients up to five. The checks stop
        // at the first failure, so `error` names that one.
        if (!slotNumber(o, MaxToleranceSlots, &slot, error) || !numbersFromJson(o.value(High), 4, &t.high, error)
            || !numbersFromJson(o.value(Low), 4, &t.low, error)
            || !numbersFromJson(o.value(Coefficients), 5, &t.coefficients, error))
            return false;
        t.enabled = o.value(Enabled).toBool(false);
        t.type = o.value(Type).toString();
        t.densityStatus = o.value(DensityStatus).toString();
        t.illumFilter = o.value(IllumFilter).toString();
        t.illumObs = o.value(IllumObs).toString();
        read.tolerances.insert(slot, t);
    }
    for (const QJsonValue& entry : json.value(Notes).toArray()) {
        const QJsonObject o = entry.toObject();
        // Text that is too long is cut to the limit and not refused, unlike the lists of numbers
        // above.
        read.notes.append(Note{o.value(Type).toString(), o.value(Text).toString().left(MaxNoteLength)});
    }
    *standard = read;
    return true;
}

QJsonValue LibraryState::save() const
{
    QJsonArray list;
    for (const Library& library : libraries) {
        // An open library is unfinished and would not outlast the connection, so it stays out of
        // the saved state.
        if (library.open)
            continue;
        QJsonArray standards;
        for (const Standard& standard : library.standards)
            standards.append(standardToJson(standard));
        list.append(QJsonObject{
            {Name, library.name}, {ReadOnly, library.readOnly}, {Size, library.size}, {Standards, standards}});
    }
    return QJsonObject{{List, list}};
}

bool LibraryState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject() || !value.toObject().value(List).isArray()) {
        *error = QStringLiteral("not an object with a list of libraries");
        return false;
    }
    QList<Library> read;
    for (const QJsonValue& entry : value.toObject().value(List).toArray()) {
        const QJsonObject o = entry.toObject();
        Library library;
        library.name = o.value(Name).toString();
        // An empty name could never be selected, as selected() takes it for no selection.
        if (library.name.isEmpty()) {
            *error = QStringLiteral("a library without a name");
            return false;
        }
        // Libraries are found by name alone, so a second one of the same name could not be
        // reached.
        if (std::any_of(read.cbegin(), read.cend(), [&](const Library& l) { return l.name == library.name; })) {
            *error = QStringLiteral("two libraries named %1").arg(library.name);
            return false;
        }
        library.readOnly = o.value(ReadOnly).toBool(false);
        const QJsonArray standards = o.value(Standards).toArray();
        // The size is the room a library has, not its count of standards. Without a saved size, 4
        // standards give 4 + 100 = 104.
        library.size = o.value(Size).toInt(standards.size() + 100);
        // A size of 3 with 4 standards is refused, and so is one above the limit, even when it
        // comes from the default.
        if (library.size < standards.size() || library.size > MaxLibrarySize) {
            *error = QStringLiteral("the size of %1 does not hold its standards").arg(library.name);
            return false;
        }
        for (const QJsonValue& s : standards) {
            Standard standard;
            if (!s.isObject() || !standardFromJson(s.toObject(), &standard, error)) {
                // standardFromJson() has not run when the entry is no object, so there is no
                // message yet. This relies on `error` being empty when load() is called.
                if (error->isEmpty())
                    *error = QStringLiteral("a standard that is not an object");
                return false;
            }
            library.standards.append(standard);
        }
        read.append(library);
    }
    // All entries were accepted, so the list can be replaced; a failure above leaves the present
    // libraries in place.
    libraries = read;
    // The old selection and unfinished work belong to the list just replaced and must not carry
    // over to the new one.
    disconnected();
    return true;
}

} // namespace OmbrelSim
