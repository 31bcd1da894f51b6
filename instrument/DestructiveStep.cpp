/*
 * Establishes whether an item is on the instrument, whether it is gone after a clear, and whether
 * two reads of it agree. presence() and afterClear() weigh the instrument's list against a
 * selection by name and answer NotKnown when the two do not settle it. A refusal in words counts
 * as absence only while the instrument is still connected. sameProfile() and sameTemplate()
 * compare two reads already in memory, while library() and jobTemplate() build the description
 * that holdsWhole() compares with the instrument.
 */
#include "DestructiveStep.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "InstrumentSelection.h"
#include "InstrumentSource.h"
#include "ActiveFunctionsModel.h"
#include "ColorLibraryArchive.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "TransferFile.h"
#include "UserProfile.h"

namespace {

// The patches of a template, each followed by its tints.
void flatten(const QList<Ombrel::JobTemplateColor*>& patches, QList<const Ombrel::JobTemplateColor*>& all)
{
    // Depth first: a patch with two tints gives the patch, its first tint, its second tint, then
    // the next patch. sameTemplate() compares by index and depends on this fixed order.
    for (const Ombrel::JobTemplateColor* patch : patches) {
        all.append(patch);
        flatten(patch->childPatches(), all);
    }
}

bool samePatch(const Ombrel::Patch& a, const Ombrel::Patch& b)
{
    return a.patchType == b.patchType && a.patchColorType == b.patchColorType && a.name == b.name
        && a.inkOne == b.inkOne && a.inkTwo == b.inkTwo && a.inkThree == b.inkThree
        && a.percentageNominal == b.percentageNominal && a.percentage == b.percentage
        && a.targetDotArea == b.targetDotArea && a.spectralWavelength == b.spectralWavelength
        && a.spectralWavelengthManOvr == b.spectralWavelengthManOvr
        && a.inkOneColorResponse == b.inkOneColorResponse && a.inkTwoColorResponse == b.inkTwoColorResponse
        && a.guid == b.guid && a.isKolvane == b.isKolvane;
}

// The colour part of the patches (name, GUID, data, tolerances) as one
// archive, as the instrument holds it: a patch the instrument holds without a
// GUID (its patch's own GUID is empty) carries one the reader made for this
// read, which another read makes anew; it is left out.
QByteArray colorParts(const QList<const Ombrel::JobTemplateColor*>& patches)
{
    Ombrel::ColorLibrary library;
    for (const Ombrel::JobTemplateColor* patch : patches) {
        // The GUID is cleared on a new colour made from the patch, so the template that was read
        // stays as it is.
        auto* color = new Ombrel::ColorLibraryColor(*patch);
        if (patch->patch().guid.isEmpty())
            color->setGuid(QString());
        library.AddColor(color);
    }
    return Ombrel::ColorLibraryArchive::write(library);
}

} // namespace

// When the list cannot be read the answer is NotKnown at once, and no selection is sent.
DestructiveStep::Presence DestructiveStep::presence(InstrumentList::Kind kind, const QString& name,
                                                    const SelectByName& select)
{
    const std::optional<QStringList> list = InstrumentList::read(kind);
    return list ? presence(*list, kind, name, select) : Presence::NotKnown;
}

DestructiveStep::Presence DestructiveStep::presence(const QStringList& listed, InstrumentList::Kind kind,
                                                    const QString& name, const SelectByName& select)
{
    if (listed.contains(name))
        return Presence::Listed;
    // The list may be one of another moment: the item itself is asked for.
    // The instrument cannot be asked which user profile it selected: a
    // confirmation may be one of another moment, and what is read after it
    // the profile selected before, not the one named. The item counts as
    // there only once its list, read again, names it.
    if (select) {
        // The connection is checked after the refusal: if it has gone by then, the refusal says
        // nothing certain about the item, and the result is NotKnown instead of NotListed.
        const ReplyReader::Answer answer = select();
        if (answer.refusedInWords())
            return ReplyReader::isConnected() ? Presence::NotListed : Presence::NotKnown;
        if (!answer.confirms())
            return Presence::NotKnown;
        // A confirmed selection whose name is still missing from the second list is a
        // contradiction, so it gives NotKnown, not NotListed.
        const std::optional<QStringList> again = InstrumentList::read(kind);
        return again && again->contains(name) ? Presence::Listed : Presence::NotKnown;
    }
    // A kind without a select command leaves no second way to ask, so a name missing from the list
    // stays NotKnown.
    const QString command = InstrumentSelection::selectCommand(kind);
    if (command.isEmpty())
        return Presence::NotKnown;
    const ReplyReader::Answer answer = ReplyReader::ask(command, name);
    if (answer.refusedInWords())
        return ReplyReader::isConnected() ? Presence::NotListed : Presence::NotKnown;
    // A selection that was not refused counts once the instrument names it.
    return ReplyReader::ask(InstrumentSelection::selectedNameCommand(kind)).name() == name ? Presence::Listed
                                                                                           : Presence::NotKnown;
}

// Gives a definite answer only when two separate reads agree. If the list lacks the name and the
// selection is refused in words, the result is NotListed; if the list lacks it but the selection
// finds it, the result is NotKnown with `disagreed` set.
DestructiveStep::Presence DestructiveStep::afterClear(InstrumentList::Kind kind, const QString& name,
                                                      const SelectByName& select, bool* disagreed)
{
    // Reset first, so the early return below leaves it false.
    if (disagreed)
        *disagreed = false;
    const Presence listed = InstrumentList::presence(kind, name);
    if (listed == Presence::NotKnown)
        return listed;
    // The second read that can tell: the selection by name, or for jobs,
    // which have none, the list again.
    Presence again = Presence::NotKnown;
    if (!select && InstrumentSelection::selectCommand(kind).isEmpty()) {
        again = InstrumentList::presence(kind, name);
    } else {
        // With a `select` given, its confirmation is enough for Listed here, without the list
        // being read again as presence() does; the first read of the list is what it has to match.
        const ReplyReader::Answer answer =
            select ? select() : ReplyReader::ask(InstrumentSelection::selectCommand(kind), name);
        if (answer.refusedInWords())
            again = ReplyReader::isConnected() ? Presence::NotListed : Presence::NotKnown;
        else if (select ? answer.confirms()
                        : ReplyReader::ask(InstrumentSelection::selectedNameCommand(kind)).name() == name)
            again = Presence::Listed;
    }
    if (again == listed)
        return listed;
    // Set only when both reads gave a definite answer and the answers differ. A second read that
    // could tell nothing, such as a missing reply, leaves it false.
    if (disagreed)
        *disagreed = again != Presence::NotKnown;
    return Presence::NotKnown;
}

bool DestructiveStep::holdsWhole(InstrumentSource& source, const InstrumentReadBack::Sent& asRead)
{
    // The connection is tested first, so without one the comparison is not started.
    return ReplyReader::isConnected() && InstrumentReadBack::difference(source, asRead).isEmpty();
}

// Settings and the set of tool keys are compared first, then the tools one by one. A field added
// to the profile or to Tool has to be added here too, or a change in it goes unnoticed.
bool DestructiveStep::sameProfile(const UserProfile& read, const UserProfile& readAgain)
{
    if (read.getName() != readAgain.getName() || read.getLoginPw() != readAgain.getLoginPw()
        || read.getSecurityLevel() != readAgain.getSecurityLevel() || read.getHandPref() != readAgain.getHandPref()
        || read.getBlueToothActive() != readAgain.getBlueToothActive()
        || read.getBeeperVolume() != readAgain.getBeeperVolume() || read.getPowerMode() != readAgain.getPowerMode()
        || read.getLanguage() != readAgain.getLanguage() || read.getAvatar() != readAgain.getAvatar()
        || !(read.colorSettings == readAgain.colorSettings) || !(read.functionSettings == readAgain.functionSettings)
        || read.tools.keys() != readAgain.tools.keys())
        return false;
    for (auto it = read.tools.cbegin(); it != read.tools.cend(); ++it) {
        const Tool& tool = it.value();
        // The keys are known to be equal by now, so value() finds the tool; otherwise it would
        // hand back a default one. The const reference keeps the returned copy alive through the
        // loop body.
        const Tool& again = readAgain.tools.value(it.key());
        if (tool.getId() != again.getId() || tool.getToolType() != again.getToolType()
            || tool.getLabel() != again.getLabel() || tool.getColorSettingsMask() != again.getColorSettingsMask()
            || tool.getFunctionSettingsMask() != again.getFunctionSettingsMask()
            || tool.getFunctionSettingsEnableMask() != again.getFunctionSettingsEnableMask()
            || !(tool.getColorSettings() == again.getColorSettings())
            || !(tool.getFunctionSettings() == again.getFunctionSettings())
            || !(tool.getActiveFunctions() == again.getActiveFunctions()))
            return false;
    }
    return true;
}

// Goes from the cheap comparisons to the costly one: type and configuration, then the patches in
// flattened order, and last the colour data as archive bytes.
bool DestructiveStep::sameTemplate(const Ombrel::JobTemplate& read, const Ombrel::JobTemplate& readAgain)
{
    const Ombrel::JobTemplateConfig& config = read.config();
    const Ombrel::JobTemplateConfig& again = readAgain.config();
    if (read.templateType() != readAgain.templateType() || read.isReadOnly() != readAgain.isReadOnly()
        || config.IllumObs() != again.IllumObs() || config.ColorMeasCond() != again.ColorMeasCond()
        || config.DensMeasCond() != again.DensMeasCond() || config.DensSts() != again.DensSts()
        || config.WhiteBase() != again.WhiteBase() || config.TintPercentages() != again.TintPercentages()
        || config.GrayBalPercentages() != again.GrayBalPercentages())
        return false;
    QList<const Ombrel::JobTemplateColor*> patches;
    QList<const Ombrel::JobTemplateColor*> patchesAgain;
    flatten(read.patches(), patches);
    flatten(readAgain.patches(), patchesAgain);
    // Equal sizes are required before the loop, which uses one index for both lists.
    if (patches.size() != patchesAgain.size())
        return false;
    for (int i = 0; i < patches.size(); ++i) {
        if (patches.at(i)->objectType() != patchesAgain.at(i)->objectType()
            || !samePatch(patches.at(i)->patch(), patchesAgain.at(i)->patch()))
            return false;
    }
    return colorParts(patches) == colorParts(patchesAgain);
}

InstrumentReadBack::Sent DestructiveStep::library(const Ombrel::ColorLibrary& asRead)
{
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::ColorLibrary;
    sent.name = asRead.name();
    sent.readOnly = asRead.isReadOnly();
    for (const Ombrel::ColorLibraryColor* color : asRead.colors())
        sent.standards.append({color->name(), color->guid()});
    // Records are compared only when each colour has one, in the same order.
    const InstrumentSource::LibraryRecords built = InstrumentSource::buildRecords(asRead);
    // Records carry no tie to their colour but their place. If the second of three colours had
    // none, the third colour's record would stand second and be compared with the wrong standard.
    // In that case `records` is left unset, and the description holds the name, the read-only
    // state and each standard's name and GUID.
    if (built.withoutData.isEmpty() && built.firstProblem().isEmpty() && built.slotProblem.isEmpty()
        && built.records.size() == sent.standards.size())
        sent.records = built.records;
    return sent;
}

std::optional<InstrumentReadBack::Sent> DestructiveStep::jobTemplate(const QString& transferFilePath)
{
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::JobTemplate;
    // Fills the fields of `sent` straight from the transfer file; on failure nothing is returned,
    // so a half-filled description does not reach the caller.
    if (!TransferFile::announcedTemplate(transferFilePath, &sent.name, &sent.patchCount, &sent.readOnly,
                                         &sent.patchTolerances))
        return std::nullopt;
    return sent;
}
