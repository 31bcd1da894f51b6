/*
 * Defines the defaulted constructor and destructor out of line, without further behaviour.
 */
#include "KolvaneColorLibrary.h"

namespace Ombrel {

KolvaneColorLibrary::KolvaneColorLibrary() = default;

KolvaneColorLibrary::~KolvaneColorLibrary() = default;

} // namespace Ombrel
