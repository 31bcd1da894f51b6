#pragma once

#include "CoreElements.h"
#include "CxF3ColorSpecificationWrapper.h"
#include "CxF3ObjectWrapper.h"
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxF3QualityControlWrapper.h"

#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// What a reader takes out of the CxF3 document holder after a load: the file
// information and the four wrapper lists, plus the outcome. The wrappers are
// shared with the holder and immutable, so the copy stays valid and readable
// after the holder's lock is released, from any thread, while the holder goes
// on to load other documents.
struct CxfDocumentCopy
{
    // True when the file loaded; otherwise `error` says why and the lists are empty.
    bool loaded = false;
    QString error;
    // Set when the load succeeded but a tolerance resource of the file could
    // not be read and was left out; for the reader to show.
    QString warning;

    cc::FileInformation fileInformation;
    std::vector<std::shared_ptr<const CxF3ObjectWrapper>> objects;
    std::vector<std::shared_ptr<const CxF3ColorSpecificationWrapper>> colorSpecifications;
    // Sorted by set name (the Id of the object they belong to); sets of one
    // name keep their document order. setsNamed() finds a name's sets.
    std::vector<std::shared_ptr<const CxF3QualityControlWrapper>> qcSets;
    std::vector<std::shared_ptr<const CxF3OmbrelTolerancingWrapper>> tolerancingSets;

    // The file-information tag at a position; a tag with empty name and value
    // past the end of the list.
    const cc::Tag& fileTag(std::size_t position) const { return fileInformation.get_Tag(position); }
};

// The sets of a list sorted by name that carry `name`, in document order: a
// range for a range-based for.
template <class Sets>
class SetsNamed
{
public:
    using Iterator = typename Sets::const_iterator;

    SetsNamed(const Sets& sets, const QString& name)
    {
        const auto bounds = std::equal_range(sets.cbegin(), sets.cend(), name, Less());
        m_begin = bounds.first;
        m_end = bounds.second;
    }
    Iterator begin() const { return m_begin; }
    Iterator end() const { return m_end; }

    // Sorts a list by name, keeping the document order within one name.
    static void sort(Sets& sets)
    {
        std::stable_sort(sets.begin(), sets.end(),
                         [](const auto& a, const auto& b) { return a->GetName() < b->GetName(); });
    }

private:
    struct Less
    {
        template <class Set>
        bool operator()(const Set& set, const QString& name) const { return set->GetName() < name; }
        template <class Set>
        bool operator()(const QString& name, const Set& set) const { return name < set->GetName(); }
    };

    Iterator m_begin;
    Iterator m_end;
};

template <class Sets>
SetsNamed<Sets> setsNamed(const Sets& sets, const QString& name)
{
    return SetsNamed<Sets>(sets, name);
}
