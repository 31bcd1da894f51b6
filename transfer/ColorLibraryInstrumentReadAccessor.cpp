#include "ColorLibraryInstrumentReadAccessor.h"

#include "ColorLibrary.h"
#include "InstrumentReplies.h"
#include "InstrumentSource.h"
#include "Utilities.h"

const LibraryInstrumentReadAccessor::QueryFamily ColorLibraryInstrumentReadAccessor::Family{
    QStringLiteral("STANDARD"), false, false};

ColorLibraryInstrumentReadAccessor::ColorLibraryInstrumentReadAccessor(InstrumentSource& instrument)
    : LibraryInstrumentReadAccessor(instrument, nullptr)
{
}

ColorLibraryInstrumentReadAccessor::~ColorLibraryInstrumentReadAccessor() = default;

bool ColorLibraryInstrumentReadAccessor::DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name)
{
    return _DidSelectLibrary(name) && _DidGetStandards(name) && _DidPrepareGetLibrary(library)
        && _DidGetColors(library, library.name());
}

bool ColorLibraryInstrumentReadAccessor::_DidSelectLibrary(const QString& name)
{
    const QString line = QStringLiteral("LIBRARY SELECT ") + Utilities::wcs2ucn(name);
    QString reply;
    if (!ask(line, name, reply))
        return false;
    return !reply.isEmpty() || fail(name, line, tr("the instrument has no such library."));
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
    int key = firstColorKey(QStringLiteral("colors"));
    for (int position = 1; position <= count; ++position, ++key) {
        // Selected by position; the instrument's report of its selection must
        // name that position, or the name and GUID below would be another
        // colour's. Later steps take the index kept here.
        int index = 0;
        if (!selectColor(Family, QueryColor{position, QString(), Ombrel::ColorTypeNone, false}, &index))
            return false;
        if (index == 0)
            return fail(name, QStringLiteral("STANDARD SELECT %1 INDEX").arg(position),
                        tr("the instrument did not select the colour."));
        if (index != position)
            return fail(name, QStringLiteral("STANDARD SELECT"),
                        tr("the instrument reports colour %1 as selected, not %2.").arg(index).arg(position));
        QString reply;
        Ombrel::ColorLibraryColor standard;
        const QString nameLine = QStringLiteral("STANDARD GET NAME");
        // A colour whose name the instrument refused to tell (no reply, with
        // an error) is not read: it would be kept without its name.
        bool answered = false;
        reply = InstrumentSource::Execute(nameLine, QString(), true, nullptr, &answered);
        if (!answered)
            return fail(name, nameLine,
                        InstrumentSource::isConnected() ? tr("the instrument did not report the colour's name.")
                                                        : tr("the instrument is no longer connected."));
        QString standardName;
        if (!InstrumentReplies::name(reply, &standardName))
            return fail(name, nameLine, nameRefusal());
        standard.setName(standardName);
        if (!ask(QStringLiteral("STANDARD GET GUID"), name, reply))
            return false;
        standard.setGuid(InstrumentReplies::guid(reply));
        _standards.insert(key, standard);
        m_queryColors.insert(key, QueryColor{position, standard.name(), Ombrel::ColorTypeNone, false});
    }
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString&)
{
    // The flag of the library selected on the instrument.
    library.setReadOnly(_instrumentSource->getColorLibraryReadOnly(QString()));
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetReflectanceData(const QString&)
{
    return queryReflectance(Family, m_queryColors, Ombrel::FilterNone);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetLabLCHData(const QString&, Ombrel::EColorSpace space)
{
    return queryLabLch(Family, m_queryColors, space);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetDensityData(const QString&)
{
    return queryDensity(Family, m_queryColors);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetTVTVIData(const QString&, Ombrel::EColorSpace space)
{
    return queryToneValues(Family, m_queryColors, space);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetTolerances(const QString&)
{
    return queryTolerances(Family, m_queryColors);
}

bool ColorLibraryInstrumentReadAccessor::_DidGetColorSpecifications(
    Ombrel::ColorSpecificationCollection& specifications, const QString&)
{
    _PopulateColorSpecifications(specifications);
    return true;
}

bool ColorLibraryInstrumentReadAccessor::_DidGetColors(Ombrel::ColorLibrary& library, const QString&)
{
    QMap<int, Ombrel::ColorLibraryColor*> colors;
    for (auto it = _standards.cbegin(); it != _standards.cend(); ++it) {
        auto* color = new Ombrel::ColorLibraryColor(it.value());
        _PostProcessSingleColorGet(color, it.key());
        colors.insert(it.key(), color);
    }
    _PostProcessColorMap(library, colors);
    return true;
}

void ColorLibraryInstrumentReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                              const QMap<int, Ombrel::ColorLibraryColor*>& colors)
{
    for (Ombrel::ColorLibraryColor* color : colors) {
        if (!library.AddColor(color))
            delete color;
    }
}

Ombrel::ColorLibraryColor* ColorLibraryInstrumentReadAccessor::_CreateColor()
{
    return new Ombrel::ColorLibraryColor();
}
