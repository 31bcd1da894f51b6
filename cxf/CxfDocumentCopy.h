#pragma once

#include "CoreElements.h"
#include "CxF3ColorSpecificationWrapper.h"
#include "CxF3ObjectWrapper.h"
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxF3QualityControlWrapper.h"

#include <QString>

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
    std::vector<std::shared_ptr<const CxF3QualityControlWrapper>> qcSets;
    std::vector<std::shared_ptr<const CxF3OmbrelTolerancingWrapper>> tolerancingSets;

    // The file-information tag at a position; a tag with empty name and value
    // past the end of the list.
    const cc::Tag& fileTag(std::size_t position) const { return fileInformation.get_Tag(position); }
};
