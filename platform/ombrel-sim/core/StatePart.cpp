#include "StatePart.h"

namespace OmbrelSim {

StatePart::~StatePart() = default;

int StatePart::usage(const QString&) const
{
    return 0;
}

void StatePart::disconnected()
{
}

namespace {

std::vector<StatePartFactory>& registeredParts()
{
    static std::vector<StatePartFactory> factories;
    return factories;
}

} // namespace

void StatePartRegistry::add(StatePartFactory factory)
{
    registeredParts().push_back(std::move(factory));
}

const std::vector<StatePartFactory>& StatePartRegistry::factories()
{
    return registeredParts();
}

} // namespace OmbrelSim
