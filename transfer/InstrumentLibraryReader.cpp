/*
 * Brings a colour library or job template from the instrument into the caller's object in two
 * stages. An accessor first fills a local object; only after that succeeds are the properties
 * copied and the colours passed on by moveColors, and nothing after that point can turn the result
 * into a failure. Both functions clear the source's error and cancel state at the start, and
 * failedRead sets it again when the accessor gives up.
 */
#include "InstrumentLibraryReader.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryInstrumentReadAccessor.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateInstrumentReadAccessor.h"

#include <QCoreApplication>

#include <type_traits>

namespace {

// Moves the colours of `from` to the end of `to`, specifications first.
template<class Library>
void moveColors(Library& from, Library& to)
{
    for (const QSharedPointer<Ombrel::ColorSpecification>& spec : from.colorSpecifications().specifications())
        to.colorSpecifications().AddSpecification(spec);
    // All colours taken at once: `from` owns none of them afterwards.
    const QList<Ombrel::ColorLibraryColor*> colors = from.colors();
    // The pointers are copied out before this call empties the list. From here on each colour
    // belongs to the loop until AddColor accepts it, so a refused one must be deleted or it would
    // leak.
    from.SetColors({}, false);
    for (Ombrel::ColorLibraryColor* color : colors) {
        // The list holds base pointers, and a template is given only those that really are
        // JobTemplateColor; a colour of another type is deleted like a refused one.
        if constexpr (std::is_same_v<Library, Ombrel::JobTemplate>) {
            auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(color);
            if (!patch || !to.AddColor(patch))
                delete color;
        } else if (!to.AddColor(color)) {
            delete color;
        }
    }
}

// Hands a read that did not succeed to the source: why, and whether the
// operator cancelled it.
template<class Accessor>
bool failedRead(InstrumentSource& source, const Accessor& accessor, const QString& cancelled)
{
    source.setLastTransferCancelled(accessor.cancelled());
    source.setLastTransferError(accessor.cancelled() ? cancelled : accessor.errorText());
    // The result is constant so that callers can return this call directly.
    return false;
}

} // namespace

bool InstrumentLibraryReader::readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library,
                                               const QString& name)
{
    source.setLastTransferError(QString());
    source.setLastTransferCancelled(false);
    // A named object, so that the step spans both the read and the hand-over; a temporary would be
    // gone after this statement.
    const InstrumentProgress::Step step(
        source.progress(),
        QCoreApplication::translate("InstrumentLibraryReader", "Reading the library %1 from the instrument ...")
            .arg(name),
        InstrumentProgress::Stoppable);
    Ombrel::ColorLibrary read;
    // The local object carries the caller's library name, while the instrument is asked for
    // `name`; the two may differ.
    read.setName(library.name());
    ColorLibraryInstrumentReadAccessor accessor(source);
    if (!accessor.DidGetLibrary(read, name))
        return failedRead(source, accessor,
                          QCoreApplication::translate("InstrumentLibraryReader",
                                                      "The read of the library %1 from the instrument was "
                                                      "cancelled: nothing of it was kept.")
                              .arg(name));
    library.setReadOnly(read.isReadOnly());
    moveColors(read, library);
    source.progress().advance(1.0);
    return true;
}

bool InstrumentLibraryReader::readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate)
{
    source.setLastTransferError(QString());
    source.setLastTransferCancelled(false);
    const InstrumentProgress::Step step(
        source.progress(),
        QCoreApplication::translate("InstrumentLibraryReader", "Reading the job template %1 from the instrument ...")
            .arg(jobTemplate.name()),
        InstrumentProgress::Stoppable);
    Ombrel::JobTemplate read;
    // DidGetLibrary is given no separate name for a template, so this one must be set before the
    // call.
    read.setName(jobTemplate.name());
    JobTemplateInstrumentReadAccessor accessor(source);
    if (!accessor.DidGetLibrary(read))
        return failedRead(source, accessor,
                          QCoreApplication::translate("InstrumentLibraryReader",
                                                      "The read of the job template %1 from the instrument was "
                                                      "cancelled: nothing of it was kept.")
                              .arg(jobTemplate.name()));
    jobTemplate.setVersion(read.version());
    jobTemplate.setTemplateType(read.templateType());
    jobTemplate.setConfig(read.config());
    jobTemplate.setReadOnly(read.isReadOnly());
    moveColors(read, jobTemplate);
    source.progress().advance(1.0);
    return true;
}
