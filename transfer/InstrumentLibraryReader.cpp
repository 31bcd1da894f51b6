#include "InstrumentLibraryReader.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryInstrumentReadAccessor.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateInstrumentReadAccessor.h"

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
    from.SetColors({}, false);
    for (Ombrel::ColorLibraryColor* color : colors) {
        if constexpr (std::is_same_v<Library, Ombrel::JobTemplate>) {
            auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(color);
            if (!patch || !to.AddColor(patch))
                delete color;
        } else if (!to.AddColor(color)) {
            delete color;
        }
    }
}

} // namespace

bool InstrumentLibraryReader::readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library,
                                               const QString& name)
{
    source.setLastTransferError(QString());
    Ombrel::ColorLibrary read;
    read.setName(library.name());
    ColorLibraryInstrumentReadAccessor accessor(source);
    if (!accessor.DidGetLibrary(read, name)) {
        source.setLastTransferError(accessor.errorText());
        return false;
    }
    library.setReadOnly(read.isReadOnly());
    moveColors(read, library);
    return true;
}

bool InstrumentLibraryReader::readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate)
{
    source.setLastTransferError(QString());
    Ombrel::JobTemplate read;
    read.setName(jobTemplate.name());
    JobTemplateInstrumentReadAccessor accessor(source);
    if (!accessor.DidGetLibrary(read)) {
        source.setLastTransferError(accessor.errorText());
        return false;
    }
    jobTemplate.setVersion(read.version());
    jobTemplate.setTemplateType(read.templateType());
    jobTemplate.setConfig(read.config());
    jobTemplate.setReadOnly(read.isReadOnly());
    moveColors(read, jobTemplate);
    return true;
}
