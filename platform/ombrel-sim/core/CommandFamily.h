#pragma once

#include "CommandContext.h"
#include "CommandTable.h"
#include "JobRunner.h"
#include "Reply.h"
#include "Registry.h"
#include "Request.h"

namespace OmbrelSim {

// A family of instrument commands ("LIBRARY ...", "USERPROFILE ...") in one
// class and one .cpp file. The simulator creates one object of every registered
// family and lets it add its commands to the command table; handlers are member
// functions that read and change the state through the CommandContext.
//
// A new family: derive from CommandFamily, add the commands in addCommands(),
// and put OMBREL_SIM_REGISTER_FAMILY(Class) in the .cpp. Nothing else changes.
class CommandFamily
{
public:
    virtual ~CommandFamily();
    virtual void addCommands(CommandTable& table) = 0;
};

using CommandFamilyRegistry = Registry<CommandFamily>;
using CommandFamilyFactory = CommandFamilyRegistry::Factory;

} // namespace OmbrelSim

#define OMBREL_SIM_REGISTER_FAMILY(Class) \
    namespace { const OmbrelSim::CommandFamilyRegistry::Registration<Class> ombrelSimFamily##Class; }
