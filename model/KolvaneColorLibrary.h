#pragma once

#include "ColorLibrary.h"

namespace Ombrel {

// The colour library of a Kolvane cloud palette. Adds nothing: its dynamic type
// marks a library read from the cloud palette store.
class KolvaneColorLibrary : public ColorLibrary
{
public:
    KolvaneColorLibrary();
    ~KolvaneColorLibrary() override;
    KolvaneColorLibrary& operator=(const KolvaneColorLibrary& other) = default;
};

} // namespace Ombrel
