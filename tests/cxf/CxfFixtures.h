/*
 * Builds CxF3 documents in memory and puts them on disk, so that a test can state its input in
 * code. Objects are collected into a document, custom resources go in as XML text, which the
 * text() overloads marshal from typed resources, and write() serialises the whole through
 * writeBytes(). The writing helpers report a failure only by their return value, so the caller has
 * to look at it.
 */
#pragma once

// Small CxF3 documents built in code for the tests of the CxF3 exchange.

#include "CxF.h"
#include "OmbrelTolerancing.h"
#include "QualityControl.h"

#include "SimpleCryptDevice.h"

#include <QBuffer>
#include <QFile>
#include <QString>

#include <string>

namespace fixtures {

inline cc::Object object(const std::wstring& id, const std::wstring& name)
{
    cc::Object o;
    o.set_ObjectType(L"Standard");
    o.set_Id(id);
    o.set_Name(name);
    cc::ReflectanceSpectrum& spectrum = o.get_ColorValues().append_inner_ColorValues().select_ReflectanceSpectrum();
    spectrum.set_ColorSpecification(L"CS1");
    spectrum.set_StartWL(400);
    // In steps of 10 nm, 31 values from 400 nm reach 700 nm.
    spectrum.set_Values(std::vector<double>(31, 0.5));
    return o;
}

// A document of objects named after `names`, ids "R1", "R2", ..., and one
// colour specification "CS1".
inline cc::CxF document(const std::vector<std::wstring>& names)
{
    cc::CxF d;
    d.get_FileInformation().set_Creator(L"tests");
    int id = 0;
    for (const std::wstring& name : names)
        d.get_Resources().get_ObjectCollection().append_Object(object(L"R" + std::to_wstring(++id), name));
    // object() gives its spectrum the specification id CS1, so the id set here has to stay the
    // same text.
    cc::ColorSpecification& specification = d.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    specification.set_Id(L"CS1");
    return d;
}

inline void addResource(cc::CxF& d, const std::string& uri, const std::string& name, const std::string& content)
{
    cc::inner_CustomResources& entry = d.get_CustomResources().append_inner_CustomResources();
    entry.set_Namespace(uri);
    entry.set_Name(name);
    entry.set_Content(content);
}

inline std::string text(const qc::c_QualityControl& resource)
{
    std::string xml;
    resource.marshal(&xml);
    return xml;
}

inline std::string text(const et::OmbrelTolerancing& resource)
{
    std::string xml;
    resource.marshal(&xml);
    return xml;
}

// A short write counts as a failure too, since the byte count is compared with the size. An
// existing file is emptied first, so a path can be reused.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The bytes of a palette-cache file: `plaintext` enciphered under `key`.
inline QByteArray enciphered(const QByteArray& plaintext, quint64 key)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    SimpleCryptDevice device(key, &buffer);
    if (!device.open(QIODevice::WriteOnly))
        return QByteArray();
    device.write(plaintext);
    device.close();
    return stream;
}

inline bool write(const QString& path, const cc::CxF& d)
{
    return writeBytes(path, QByteArray::fromStdString(d.writeString()));
}

} // namespace fixtures
