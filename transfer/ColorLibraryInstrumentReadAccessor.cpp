#include "ColorLibraryInstrumentReadAccessor.h"

#include "ColorLibrary.h"
#include "InstrumentSelection.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"

#include <memory>

const LibraryInstrumentReadAccessor::QueryFamily ColorLibraryInstrumentReadAccessor::Family{
    QStringLiteral("STANDARD"), false, false};

ColorLibraryInstrumentReadAccessor::ColorLibraryInstrumentReadAccessor(InstrumentSource& instrument)
    : LibraryInstrumentReadAccessor(instrument, nullptr)
{
}

ColorLibraryInstrumentReadAccessor::~ColorLibraryInstrumentReadAccessor() = default;

bool ColorLibraryInstrumentReadAccessor::DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    setReadItem(name, tr("the library"));
    return _DidSelectLibrary(name) && _DidGetStandards(name) && _DidPrepareGetLibrary(library)
        && _DidGetColors(library, library.name());
}

bool ColorLibraryInstrumentReadAccessor::_DidSelectLibrary(const QString& name)
{
    // Every later read addresses the library the instrument has selected:
    // only once it names this one is anything read.
    QString why;
    if (InstrumentSelection::select(InstrumentList::Kind::ColorLibrary, name, &why))
        return true;
    return fail(name, InstrumentSelection::selectCommand(InstrumentList::Kind::ColorLibrary),
                ReplyReader::isConnected() ? why : tr("the instrument is no longer connected."));
}

bool ColorLibraryInstrumentReadAccessor::_DidGetStandards(const QString& name)
{
    const QString countLine = QStringLiteral("STANDARD GET COUNT");
    int count = 0;
    bool answered = false;
    if (!readCount(countLine, name, MaxColors, &count, &answered))
        return false;
    if (!answered)
        return fail(name, countLine, tr("the instrument did not report its colours."));
    if (!confirmCount(Family, count, name))
        return false;
    // The listing selects each standard and asks its name and GUID twice.
    reserveColors(count, 7);
    // The keys only keep the colours of this read in the instrument's order.
    int key = 1;
    // One reply's storage serves every colour's.
    QString reply;
    for (int position = 1; position <= count; ++position, ++key) {
        // Selected by position; the selection is confirmed (the instrument
        // names that position), or the name and GUID below would be another
        // colour's. Later steps take the index kept here.
        int index = 0;
        if (!selectColor(Family, QueryColor{position, QString(), Ombrel::ColorTypeNone, false}, &index))
            return false;
        auto standard = std::make_unique<Ombrel::ColorLibraryColor>();
        const QString nameLine = QStringLiteral("STANDARD GET NAME");
        // A colour whose name the instrument did not tell, or told in a form
        // no name has, is not read: it would be kept without its name.
        if (!ask(nameLine, name, reply))
            return false;
        const std::optional<QString> standardName = ReplyReader::name(reply);
        if (!standardName)
            return fail(name, nameLine, nameRefusal());
        standard->setName(*standardName);
        QString guid;
        if (!askGuid(Line(QStringLiteral("STANDARD GET GUID")), name, &guid))
            return false;
        standard->setGuid(guid);
        const QueryColor query{position, standard->name(), Ombrel::ColorTypeNone, false};
        addColor(key, query, standard.release());
    }
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString&)
{
    // The mark of the library selected on the instrument, read twice; one
    // that does not read, or two reads that disagree, fail the read.
    const std::optional<bool> readOnly = InstrumentSelection::agreedReadOnly(InstrumentList::Kind::ColorLibrary);
    if (!readOnly)
        return fail(QString(), QStringLiteral("LIBRARY GET READONLY"),
                    ReplyReader::isConnected() ? tr("the read-only mark did not read, or two reads of it disagree.")
                                               : tr("the instrument is no longer connected."));
    library.setReadOnly(*readOnly);
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetReflectanceData(const QString&)
{
    return queryReflectance(Family, Ombrel::FilterNone);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetLabLCHData(const QString&, Ombrel::EColorSpace space)
{
    return queryLabLch(Family, space);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetDensityData(const QString&)
{
    return queryDensity(Family);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetTVTVIData(const QString&, Ombrel::EColorSpace space)
{
    return queryToneValues(Family, space);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetTolerances(const QString&)
{
    return queryTolerances(Family);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetColorSpecifications(
    Ombrel::ColorSpecificationCollection& specifications, const QString&)
{
    _PopulateColorSpecifications(specifications);
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetColors(Ombrel::ColorLibrary& library, const QString&)
{
    _PostProcessColorMap(library, takeColors());
    return true;
}

void ColorLibraryInstrumentReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                              const QMap<int, Ombrel::ColorLibraryColor*>& colors)
{
    if (library.colorCount() == 0) {
        // A fresh library, as a read is given: its list takes every colour
        // at once, each listed once.
        library.SetColors(colors.values(), false);
        return;
    }
    for (Ombrel::ColorLibraryColor* color : colors) {
        if (!library.AddColor(color))
            delete color;
    }
}

Ombrel::ColorLibraryColor* ColorLibraryInstrumentReadAccessor::_CreateColor()
{
    return new Ombrel::ColorLibraryColor();
}
