/*
 * Keeps the instrument's job templates in order, with the selection and the transfer queue of the
 * current connection beside them. After reset() the list holds one template, read from the
 * transfer text below by TemplateTransferReader. templateToJson() and templateFromJson() convert a
 * single template; save() and load() wrap them in a list, and session() uses the first for the
 * queue. Templates are found by name, so load() refuses empty and repeated names, and store()
 * replaces a template of the same name. reset() and load() finish in disconnected(), because a
 * selection made in the old list need not exist in the new one.
 */
#include "JobTemplateState.h"

#include "TemplateTransferReader.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(JobTemplateState)

namespace {

// These keys are the saved format. If one is renamed, load() no longer finds that member in files
// already written, and anything but the list or a template's name then reads as empty, zero or
// false without an error.
const QString List = QStringLiteral("list");
const QString Name = QStringLiteral("name");
const QString ReadOnly = QStringLiteral("readOnly");
const QString IllumObs = QStringLiteral("illumObs");
const QString IllumFilter = QStringLiteral("illumFilter");
const QString DensityStatus = QStringLiteral("densityStatus");
const QString WhiteBase = QStringLiteral("whiteBase");
const QString ColorMeasCondition = QStringLiteral("colorMeasCondition");
const QString DensityMeasCondition = QStringLiteral("densityMeasCondition");
const QString ProcessToolType = QStringLiteral("processToolType");
const QString Tints = QStringLiteral("tints");
const QString GrayBalances = QStringLiteral("grayBalances");
const QString Inks = QStringLiteral("inks");
const QString Patches = QStringLiteral("patches");
const QString Guid = QStringLiteral("guid");
const QString ColorResponse = QStringLiteral("colorResponse");
const QString FileType = QStringLiteral("fileType");
const QString PatchType = QStringLiteral("patchType");
const QString TintPercent = QStringLiteral("tintPercent");
const QString BalancePercent = QStringLiteral("balancePercent");
const QString CalibrationStandard = QStringLiteral("calibrationStandard");
const QString Reflectance = QStringLiteral("reflectance");
const QString ColorSpaces = QStringLiteral("colorSpaces");
const QString Tolerances = QStringLiteral("tolerances");
const QString Type = QStringLiteral("type");
const QString Data = QStringLiteral("data");
const QString High = QStringLiteral("high");
const QString Low = QStringLiteral("low");
const QString Coefficients = QStringLiteral("coefficients");

template <class T>
QJsonArray toArray(const QVector<T>& values)
{
    QJsonArray array;
    for (const T& v : values)
        array.append(v);
    return array;
}

QJsonArray toArray(const QStringList& values)
{
    return QJsonArray::fromStringList(values);
}

QJsonArray toArray(const QList<int>& values)
{
    // The conversion to a vector selects the template above; passing the list itself would select
    // this overload again and never end. This relies on QVector and QList being distinct types.
    return toArray(values.toVector());
}

// An absent member is accepted as an empty list; a present one must be an array of at most
// maxCount finite numbers. The output may be partly filled on failure, so callers pass a local
// object that they then discard.
bool numbersFromJson(const QJsonValue& value, int maxCount, QVector<double>* out, QString* error)
{
    out->clear();
    const QJsonArray array = value.toArray();
    if (!value.isUndefined() && (!value.isArray() || array.size() > maxCount)) {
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

// More lenient than numbersFromJson(): an entry that is not a whole number becomes 0 and keeps its
// place, so [50, "x", 25] gives 50, 0, 25. Anything but an array gives an empty list.
QList<int> integersFromJson(const QJsonValue& value)
{
    QList<int> out;
    for (const QJsonValue& v : value.toArray())
        out.append(v.toInt());
    return out;
}

} // namespace

namespace {

// The instrument's own template out of the box, as a transfer file hands it
// over: paper, a process solid and its tint, and a spot ink measured at its
// own wavelength, with their tolerances. A template holds patches: one
// without any could be neither exported nor written back.
const char* const CoatedProof = R"([Header]
comment=Coated\u0020Proof

[JobTemplate]
Name=Coated\u0020Proof
Readonly=0
Illumobs=D50/2
Densitystatus=T
Whitebase=Absolute
COLORMEASCONDITION=1
DENSITYMEASCONDITION=0
Size=4
ProcessToolType=SIMPLE
Tint=50 0 0
NumInks=2

[Ink]
InkName=Cyan
InkGuid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a01}
ColorResponse=C

[Ink]
InkName=Orange
InkGuid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a03}
ColorResponse=450

[Patch]
Name=Paper
Guid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a00}
PatchType=Paper
WhiteBase=Absolute
CalStd=VOKZ

[ColorSpace]
Type=Lab
IllumFilter=M1
IllumObs=D50/2
Data=95 0 -2

[Tolerance]
Type=dE00
IllumFilter=M1
IllumObs=D50/2
High=3
Low=-3
COEF=1 1 1

[Patch]
Name=Cyan
Guid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a01}
PatchType=Solid
WhiteBase=Absolute
InkOne=Cyan
CalStd=VOKZ

[ColorSpace]
Type=Lab
IllumFilter=M1
IllumObs=D50/2
Data=55 -37 -50

[ColorSpace]
Type=Density
IllumFilter=M0
Data=1.45 0 0 0
DensityStatus=T

[Tolerance]
Type=dDensity
IllumFilter=M0
IllumObs=D50/2
High=0.1 0 0 0
Low=-0.1 0 0 0
DensityStatus=T

[Patch]
Name=Cyan\u002050
Guid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a02}
PatchType=Tint
WhiteBase=Absolute
TintPercent=50
InkOne=Cyan
CalStd=VOKZ

[ColorSpace]
Type=TV
IllumFilter=M0
IllumObs=D50/2
DensityStatus=T
Data=48 0 0

[Patch]
Name=Orange
Guid={8c0d2c1e-3d4f-4a51-9b1e-0c6a7d2f1a03}
PatchType=Solid
WhiteBase=Absolute
InkOne=Orange
CalStd=VOKZ

[ColorSpace]
Type=Lab
IllumFilter=M1
IllumObs=D50/2
Data=62 48 70

[ColorSpace]
Type=Density
IllumFilter=M0
Data=1.3 450 0 0
DensityStatus=Spectral

[Tolerance]
Type=dDensity
IllumFilter=M0
IllumObs=D50/2
Coef=450 0 0 0 0
High=0.12 0 0 0
Low=-0.12 0 0 0
DensityStatus=Spectral
)";

} // namespace

void JobTemplateState::reset()
{
    JobTemplate coated;
    QString error;
    if (!TemplateTransferReader::read(QByteArray(CoatedProof), &coated, &error))
        qFatal("Ombrel simulator: the default job template does not read: %s", qPrintable(error));
    templates = {coated};
    disconnected();
}

// Clears what belongs to one connection and leaves the templates alone.
void JobTemplateState::disconnected()
{
    selectedName.clear();
    selectedPatch = 0;
    transferOpen = false;
    queue.clear();
}

// The queue is written out template by template, not just counted, because sameAs() compares two
// sessions through this JSON.
QJsonValue JobTemplateState::session() const
{
    QJsonArray queued;
    for (const JobTemplate& jobTemplate : queue)
        queued.append(templateToJson(jobTemplate));
    return QJsonObject{
        {QStringLiteral("selectedName"), selectedName},
        {QStringLiteral("selectedPatch"), selectedPatch},
        {QStringLiteral("transferOpen"), transferOpen},
        {QStringLiteral("queue"), queued},
    };
}

bool JobTemplateState::sameAs(const StatePart& earlier) const
{
    // The cast is unchecked: the caller must pass an earlier JobTemplateState and no other part.
    const auto& before = static_cast<const JobTemplateState&>(earlier);
    if (selectedName != before.selectedName || selectedPatch != before.selectedPatch
        || transferOpen != before.transferOpen)
        return false;
    // Lists that still share their data are equal, so the costly JSON is built only when they do
    // not. Lost sharing alone does not mean a change, which is why the content is compared before
    // answering false.
    if (!queue.isSharedWith(before.queue) && session() != before.session())
        return false;
    // The same shortcut for the templates: selected() can detach the list without altering it, and
    // the saved forms then still match.
    return templates.isSharedWith(before.templates) || save() == before.save();
}

int JobTemplateState::usage(const QString& kind) const
{
    if (kind == QLatin1String("jobtemplates"))
        return templates.size();
    // Stays 0 for a kind not known here. For "patches" it adds up all templates: three with 4, 0
    // and 2 patches give 6.
    int patches = 0;
    if (kind == QLatin1String("patches")) {
        for (const JobTemplate& jobTemplate : templates)
            patches += jobTemplate.patches.size();
    }
    return patches;
}

// The match is exact, including case, and the first one wins; load() and store() keep names
// unique. The result is a position in the present list, so it must not be kept across a removal.
int JobTemplateState::indexOf(const QString& name) const
{
    for (int i = 0; i < templates.size(); ++i) {
        if (templates.at(i).name == name)
            return i;
    }
    return -1;
}

// Null when nothing is selected or the selected name is no longer in the list. The pointer leads
// into templates, so it must not be kept past a change to that list. A rename through it needs
// selectedName changed too, since the lookup goes by name.
JobTemplateState::JobTemplate* JobTemplateState::selected()
{
    const int index = selectedName.isEmpty() ? -1 : indexOf(selectedName);
    return index < 0 ? nullptr : &templates[index];
}

bool JobTemplateState::remove(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    templates.removeAt(index);
    // The selection is kept by name and not by position, so removing another template does not
    // disturb it, even one earlier in the list.
    if (selectedName == name)
        selectedName.clear();
    return true;
}

void JobTemplateState::removeAll()
{
    templates.clear();
    selectedName.clear();
}

// A known name is replaced in place and a new one goes to the end: storing B into A, B, C keeps
// that order, while storing D gives A, B, C, D.
void JobTemplateState::store(const JobTemplate& jobTemplate)
{
    const int index = indexOf(jobTemplate.name);
    if (index < 0)
        templates.append(jobTemplate);
    else
        templates[index] = jobTemplate;
}

QJsonObject JobTemplateState::templateToJson(const JobTemplate& t)
{
    // "inks" is used at two levels: here it lists the template's ink objects, while inside a patch
    // it lists texts only.
    QJsonArray inks;
    for (const Ink& ink : t.inks)
        inks.append(QJsonObject{{Name, ink.name}, {Guid, ink.guid}, {ColorResponse, ink.colorResponse}});
    QJsonArray patches;
    for (const Patch& p : t.patches) {
        // An object with one number list per key of the map; templateFromJson() takes the keys
        // back as they are but insists on the length of each list.
        QJsonObject reflectance;
        for (auto it = p.reflectance.cbegin(); it != p.reflectance.cend(); ++it)
            reflectance.insert(it.key(), toArray(it.value()));
        QJsonArray colorSpaces;
        for (const ColorSpace& c : p.colorSpaces) {
            colorSpaces.append(QJsonObject{{Type, c.type}, {IllumFilter, c.illumFilter}, {IllumObs, c.illumObs},
                                           {DensityStatus, c.densityStatus}, {Data, toArray(c.data)}});
        }
        QJsonArray tolerances;
        for (const Tolerance& c : p.tolerances) {
            tolerances.append(QJsonObject{{Type, c.type}, {IllumFilter, c.illumFilter}, {IllumObs, c.illumObs},
                                          {DensityStatus, c.densityStatus}, {High, toArray(c.high)},
                                          {Low, toArray(c.low)}, {Coefficients, toArray(c.coefficients)}});
        }
        patches.append(QJsonObject{
            {Name, p.name}, {Guid, p.guid}, {FileType, p.fileType}, {PatchType, p.patchType},
            {WhiteBase, p.whiteBase}, {TintPercent, p.tintPercent}, {BalancePercent, p.balancePercent},
            {Inks, toArray(p.inks)}, {CalibrationStandard, p.calibrationStandard}, {Reflectance, reflectance},
            {ColorSpaces, colorSpaces}, {Tolerances, tolerances},
        });
    }
    return QJsonObject{
        {Name, t.name}, {ReadOnly, t.readOnly}, {IllumObs, t.illumObs}, {DensityStatus, t.densityStatus},
        {WhiteBase, t.whiteBase}, {ColorMeasCondition, t.colorMeasCondition},
        {DensityMeasCondition, t.densityMeasCondition}, {ProcessToolType, t.processToolType},
        {Tints, toArray(t.tints)}, {GrayBalances, toArray(t.grayBalances)}, {Inks, inks}, {Patches, patches},
    };
}

// Fills a local template and hands it over at the end, so a failure leaves *jobTemplate untouched.
// Plain members that are missing or of the wrong type become empty, zero or false; only the limits
// on counts and the number lists cause a refusal. An empty name passes here and is left to load().
bool JobTemplateState::templateFromJson(const QJsonObject& json, JobTemplate* jobTemplate, QString* error)
{
    JobTemplate t;
    t.name = json.value(Name).toString();
    t.readOnly = json.value(ReadOnly).toBool(false);
    t.illumObs = json.value(IllumObs).toString();
    t.densityStatus = json.value(DensityStatus).toString();
    t.whiteBase = json.value(WhiteBase).toString();
    t.colorMeasCondition = json.value(ColorMeasCondition).toInt();
    t.densityMeasCondition = json.value(DensityMeasCondition).toInt();
    t.processToolType = json.value(ProcessToolType).toString();
    t.tints = integersFromJson(json.value(Tints));
    t.grayBalances = integersFromJson(json.value(GrayBalances));
    for (const QJsonValue& entry : json.value(Inks).toArray()) {
        const QJsonObject o = entry.toObject();
        t.inks.append(Ink{o.value(Name).toString(), o.value(Guid).toString(), o.value(ColorResponse).toString()});
    }
    const QJsonArray patches = json.value(Patches).toArray();
    // Refused before any patch is built; exactly MaxPatches is still accepted.
    if (patches.size() > MaxPatches) {
        *error = QStringLiteral("more than %1 patches").arg(MaxPatches);
        return false;
    }
    for (const QJsonValue& entry : patches) {
        const QJsonObject o = entry.toObject();
        Patch p;
        p.name = o.value(Name).toString();
        p.guid = o.value(Guid).toString();
        p.fileType = o.value(FileType).toString();
        p.patchType = o.value(PatchType).toString();
        p.whiteBase = o.value(WhiteBase).toString();
        p.tintPercent = o.value(TintPercent).toInt();
        p.balancePercent = o.value(BalancePercent).toInt();
        for (const QJsonValue& ink : o.value(Inks).toArray())
            p.inks.append(ink.toString());
        p.calibrationStandard = o.value(CalibrationStandard).toString();
        const QJsonObject reflectance = o.value(Reflectance).toObject();
        for (auto it = reflectance.constBegin(); it != reflectance.constEnd(); ++it) {
            QVector<double> values;
            if (!numbersFromJson(it.value(), ReflectanceCount, &values, error))
                return false;
            // numbersFromJson() sets only the upper limit and lets a shorter or missing list
            // through, so the exact length needs this second test.
            if (values.size() != ReflectanceCount) {
                *error = QStringLiteral("a reflectance that does not hold %1 values").arg(ReflectanceCount);
                return false;
            }
            p.reflectance.insert(it.key(), values);
        }
        const QJsonArray colorSpaces = o.value(ColorSpaces).toArray();
        if (colorSpaces.size() > MaxColorSpaceSlots) {
            *error = QStringLiteral("a patch with more than %1 colour spaces").arg(MaxColorSpaceSlots);
            return false;
        }
        for (const QJsonValue& c : colorSpaces) {
            const QJsonObject s = c.toObject();
            // The values are matched to the fields by position, and the first four are all texts:
            // reordering the fields of ColorSpace would still compile but mix them up. The same
            // holds for Tolerance below.
            ColorSpace space{s.value(Type).toString(), s.value(IllumFilter).toString(), s.value(IllumObs).toString(),
                             s.value(DensityStatus).toString(), {}};
            // A missing list is fine and stays empty; a ninth number refuses the whole template.
            if (!numbersFromJson(s.value(Data), 8, &space.data, error))
                return false;
            p.colorSpaces.append(space);
        }
        const QJsonArray tolerances = o.value(Tolerances).toArray();
        if (tolerances.size() > MaxToleranceSlots) {
            *error = QStringLiteral("a patch with more than %1 tolerances").arg(MaxToleranceSlots);
            return false;
        }
        for (const QJsonValue& c : tolerances) {
            const QJsonObject s = c.toObject();
            Tolerance tolerance{s.value(Type).toString(), s.value(IllumFilter).toString(),
                                s.value(IllumObs).toString(), s.value(DensityStatus).toString(), {}, {}, {}};
            // Stops at the first list that fails, so the error text describes that one. The three
            // lists are checked separately and need not be equally long.
            if (!numbersFromJson(s.value(High), 8, &tolerance.high, error)
                || !numbersFromJson(s.value(Low), 8, &tolerance.low, error)
                || !numbersFromJson(s.value(Coefficients), 8, &tolerance.coefficients, error))
                return false;
            p.tolerances.append(tolerance);
        }
        t.patches.append(p);
    }
    *jobTemplate = t;
    return true;
}

QJsonValue JobTemplateState::save() const
{
    QJsonArray list;
    for (const JobTemplate& t : templates)
        list.append(templateToJson(t));
    return QJsonObject{{List, list}};
}

bool JobTemplateState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject() || !value.toObject().value(List).isArray()) {
        *error = QStringLiteral("not an object with a list of job templates");
        return false;
    }
    // Collected apart from templates, so one bad entry leaves the old list, the selection and the
    // queue as they were.
    QList<JobTemplate> read;
    for (const QJsonValue& entry : value.toObject().value(List).toArray()) {
        JobTemplate t;
        if (!templateFromJson(entry.toObject(), &t, error))
            return false;
        // Compared with the templates read so far, so of two equal names the second is refused. An
        // entry that is not an object reads as a template without a name and fails here too.
        if (t.name.isEmpty()
            || std::any_of(read.cbegin(), read.cend(), [&](const JobTemplate& r) { return r.name == t.name; })) {
            *error = QStringLiteral("a job template without a name or named twice");
            return false;
        }
        read.append(t);
    }
    templates = read;
    disconnected();
    return true;
}

} // namespace OmbrelSim
