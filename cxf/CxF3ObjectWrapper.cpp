/*
 * Answers questions about one CxF3 object from the copy it owns, converting wide texts to QString
 * at each call. The two type getters map fixed texts to enum values and log an unknown text at
 * debug level instead of failing. The colour type may need two parts of the object: the first
 * custom attribute and, for process colours, the colour values.
 */
#include "CxF3ObjectWrapper.h"

#include "CxfLog.h"

#include <QDebug>

#include <utility>

CxF3ObjectWrapper::CxF3ObjectWrapper(cc::Object object) : m_object(std::move(object))
{
}

QString CxF3ObjectWrapper::GetName() const
{
    return QString::fromStdWString(m_object.get_Name());
}

QString CxF3ObjectWrapper::GetGuid() const
{
    return QString::fromStdWString(m_object.get_GUID());
}

QString CxF3ObjectWrapper::GetId() const
{
    return QString::fromStdWString(m_object.get_Id());
}

int CxF3ObjectWrapper::GetObjectType() const
{
    // Tested first, so that a missing type is told apart from an unknown text and causes no log
    // line.
    if (!m_object.isset_ObjectType())
        return ObjectTypeUnstated;
    static const struct {
        const wchar_t* text;
        EObjectType type;
    } types[] = {
        {L"Substrate", ObjectTypeSubstrate}, {L"Standard", ObjectTypeStandard}, {L"Trial", ObjectTypeTrial},
        {L"Target", ObjectTypeTarget},       {L"Kolvane", ObjectTypeCloud},
    };
    const std::wstring& text = m_object.get_ObjectType();
    for (const auto& known : types) {
        if (text == known.text)
            return known.type;
    }
    qCDebug(lcCxf) << "CxF3ObjectWrapper::GetObjectType unknown object type" << QString::fromStdWString(text);
    return ObjectTypeUnknown;
}

Ombrel::EColorType CxF3ObjectWrapper::GetColorType() const
{
    // The size test must precede the access to element 0 below.
    if (PhysicalAttributes().size_CustomAttributeString() == 0)
        return Ombrel::ColorTypeNone;
    const cc::CustomAttributeString& attribute = PhysicalAttributes().get_CustomAttributeString(0);
    if (attribute.get_Name() != L"Color Type")
        return Ombrel::ColorTypeNone;

    const std::wstring& value = attribute.get_Value();
    if (value == L"Spot Color")
        return Ombrel::ColorTypeSpot;
    if (value == L"Overprint")
        return Ombrel::ColorTypeOverprint;
    if (value == L"Graybalance")
        return Ombrel::ColorTypeGrayBalance;
    if (value == L"Process Color") {
        // The first density value names the process ink; later ones are not looked at.
        for (const cc::inner_ColorValues& entry : ColorValues().list_inner_ColorValues()) {
            if (entry.getchosen() != cc::inner_ColorValues::k_ColorDensity)
                continue;
            // The filter is read after the entry is known to be a density value. Each branch
            // returns, so the first density value settles the result even when its filter is none
            // of the four inks. A process colour without any density value gives ColorTypeNone,
            // without a log line.
            switch (entry.get_ColorDensity().getenum_Filter()) {
            case cc::DensityFilter_Cyan: return Ombrel::ColorTypeProcessCyan;
            case cc::DensityFilter_Magenta: return Ombrel::ColorTypeProcessMagenta;
            case cc::DensityFilter_Yellow: return Ombrel::ColorTypeProcessYellow;
            case cc::DensityFilter_Black: return Ombrel::ColorTypeProcessBlack;
            default: return Ombrel::ColorTypeNone;
            }
        }
        return Ombrel::ColorTypeNone;
    }
    qCDebug(lcCxf) << "problem CxF3ObjectWrapper::GetColorType" << QString::fromStdWString(value);
    return Ombrel::ColorTypeNone;
}
