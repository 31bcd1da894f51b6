#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace OmbrelSim {

// The classes derived from Base that this build contains, each registered
// during static initialisation by a Registry<Base>::Registration<Derived>
// object in its own .cpp file.
template <class Base>
class Registry
{
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    static std::vector<Factory>& factories()
    {
        static std::vector<Factory> registered;
        return registered;
    }

    template <class Derived>
    struct Registration
    {
        Registration()
        {
            factories().push_back([] { return std::unique_ptr<Base>(new Derived); });
        }
    };
};

} // namespace OmbrelSim
