/*
 * Defines the virtual destructor through which command families are destroyed.
 */
#include "CommandFamily.h"

namespace OmbrelSim {

CommandFamily::~CommandFamily() = default;

} // namespace OmbrelSim
