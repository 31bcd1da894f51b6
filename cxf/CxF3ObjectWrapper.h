#pragma once

#include "CoreElements.h"
#include "MeasurementEnums.h"

#include <QString>


// One object (colour) of a loaded CxF3 document as plain values: name, GUID,
// id, object type and colour type, with its colour values, device colour
// values, colour differences, physical attributes and first tag collection.
//
// Self-contained: the wrapper owns the object it is built from (moved in, not
// copied) and never refers back into a document. Every getter is const and
// changes nothing, so a wrapper copied out of the document holder may be read
// after the holder's lock is released and from any thread.
class CxF3ObjectWrapper
{
public:
    // Object-type numbers of GetObjectType.
    enum EObjectType : int {
        ObjectTypeUnknown = 0,   // an ObjectType text this program does not know
        ObjectTypeSubstrate = 1,
        ObjectTypeStandard = 2,
        ObjectTypeTarget = 3,
        ObjectTypeTrial = 4,
        ObjectTypeUnstated = 5,  // no ObjectType at all (files of other writers)
        ObjectTypeCloud = 6
    };

    explicit CxF3ObjectWrapper(cc::Object object);

    QString GetName() const;
    QString GetGuid() const;
    QString GetId() const;
    // The ObjectType text, compared case-sensitively: "Substrate" 1, "Standard" 2,
    // "Target" 3, "Trial" 4, "Kolvane" 6; an object without ObjectType gives 5;
    // any other text gives 0 and a debug line.
    int GetObjectType() const;
    // From the first custom string attribute of the physical attributes when it
    // is named "Color Type": "Spot Color", "Overprint", "Graybalance", or
    // "Process Color" with the filter of the first density value deciding the
    // process ink. Anything else gives ColorTypeNone.
    Ombrel::EColorType GetColorType() const;

    // The object: its own attributes (type, name, id, GUID, creation date)
    // and its child elements, also given one by one below (empty when absent).
    const cc::Object& Object() const { return m_object; }
    const cc::ColorValues& ColorValues() const { return m_object.get_ColorValues(); }
    const cc::ColorDifferenceValues& ColorDifferenceValues() const { return m_object.get_ColorDifferenceValues(); }
    const cc::DeviceColorValues& DeviceColorValues() const { return m_object.get_DeviceColorValues(); }
    const cc::PhysicalAttributes& PhysicalAttributes() const { return m_object.get_PhysicalAttributes(); }
    // The object's first tag collection; null when it has none.
    const cc::TagCollection* TagCollection() const
    {
        return m_object.size_TagCollection() > 0 ? &m_object.list_TagCollection().front() : nullptr;
    }

private:
    cc::Object m_object;
};
