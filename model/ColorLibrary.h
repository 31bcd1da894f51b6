#pragma once

#include "ColorSpecificationCollection.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace Ombrel {

class ColorLibraryColor;

// A named colour library in memory: its colours, which it owns and deletes, and
// the colour specifications of their data, gathered in one collection.
//
// Libraries may share specification objects with other libraries (colours
// cloned from elsewhere bring theirs along), so a library never changes a
// specification in place: where it needs a different one it uses a changed copy.
class ColorLibrary
{
public:
    ColorLibrary();
    // Copies are made with operator= into a new library.
    ColorLibrary(const ColorLibrary&) = delete;
    virtual ~ColorLibrary();

    // Copies name, version and version date (not the read-only flag) and
    // appends a clone of every colour of `other`, in order. The clones' data
    // point at this library's own copies of the specifications, so editing the
    // copy, its colours or its specifications never reaches `other`.
    ColorLibrary& operator=(const ColorLibrary& other);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& version() const { return m_version; }
    void setVersion(const QString& version) { m_version = version; }
    const QDateTime& versionDate() const { return m_versionDate; }
    void setVersionDate(const QDateTime& date) { m_versionDate = date; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    const ColorSpecificationCollection& colorSpecifications() const { return m_specifications; }
    ColorSpecificationCollection& colorSpecifications() { return m_specifications; }

    const QList<ColorLibraryColor*>& colors() const { return m_colors; }
    int colorCount() const { return m_colors.size(); }

    // Adds `color` at the end and takes ownership. For each measurement
    // condition of its data that the library has no specification for yet, the
    // colour's specification becomes the library's; otherwise the data keeps
    // its own. False, with nothing changed, for null and for a colour the
    // library already holds (it would be deleted twice).
    bool AddColor(ColorLibraryColor* color);
    // Replaces the colour list by `colors` (added with ColorLibrary::AddColor,
    // taking ownership). With `deleteOld`, the colours held before are deleted,
    // except those that are in `colors` again. The specifications are kept.
    void SetColors(const QList<ColorLibraryColor*>& colors, bool deleteOld);
    // Removes `color` from the list and hands it to the caller; null when the
    // library does not hold it.
    ColorLibraryColor* TakeColor(ColorLibraryColor* color);
    // Removes and deletes `color`; false when the library does not hold it.
    bool RemoveColor(ColorLibraryColor* color);

    // Rebuilds the collection from the colours' data: afterwards it holds one
    // instance per distinct specification in use, every data object points to
    // one of them, and each specification's measurement condition is that of
    // the place of its data.
    virtual void RebuildColorSpecifications();

protected:
    // Source specification -> this library's copy of it, while copying a library.
    using SpecificationCopies = QHash<const ColorSpecification*, QSharedPointer<ColorSpecification>>;

    // This library's own instance for data that pointed to `spec` in another
    // library: one copy per source specification (remembered in `copies`),
    // merged with an equal stored one. Data without a specification gets
    // specificationForMissing(filter).
    QSharedPointer<ColorSpecification> adoptSpecification(const QSharedPointer<ColorSpecification>& spec,
                                                          EFilter filter, SpecificationCopies& copies);
    // For data stored under `filter` that has no specification: the stored one
    // for that condition, else a new default one for it, added to the collection.
    QSharedPointer<ColorSpecification> specificationForMissing(EFilter filter);
    // The first stored specification whose measurement condition is `filter`.
    QSharedPointer<ColorSpecification> storedSpecificationFor(EFilter filter) const;

private:
    QString m_name;
    QString m_version;
    QDateTime m_versionDate;
    bool m_readOnly = false;
    ColorSpecificationCollection m_specifications;
    QList<ColorLibraryColor*> m_colors;
    // The colours of m_colors, for the membership tests of AddColor and TakeColor.
    QSet<const ColorLibraryColor*> m_members;
};

} // namespace Ombrel
