#include "CommandFamily.h"

namespace OmbrelSim {

CommandFamily::~CommandFamily() = default;

namespace {

std::vector<CommandFamilyFactory>& registeredFamilies()
{
    static std::vector<CommandFamilyFactory> factories;
    return factories;
}

} // namespace

void CommandFamilyRegistry::add(CommandFamilyFactory factory)
{
    registeredFamilies().push_back(std::move(factory));
}

const std::vector<CommandFamilyFactory>& CommandFamilyRegistry::factories()
{
    return registeredFamilies();
}

} // namespace OmbrelSim
