#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace OmbrelSim {

// The classes derived from Base that this build contains, each registered
// during static initialisation by a Registry<Base>::Registration<Derived>
// object in its own .cpp file. A class that can be copied is registered with
// its copy too.
template <class Base>
class Registry
{
public:
    using Factory = std::function<std::unique_ptr<Base>()>;
    using Copier = std::function<std::unique_ptr<Base>(const Base&)>;

    static std::vector<Factory>& factories()
    {
        static std::vector<Factory> registered;
        return registered;
    }

    // The copy of an object of a registered class: null for a class that
    // cannot be copied.
    static std::unique_ptr<Base> copy(const Base& object)
    {
        const auto it = copiers().find(std::type_index(typeid(object)));
        return it == copiers().end() ? nullptr : it->second(object);
    }

    template <class Derived>
    struct Registration
    {
        Registration()
        {
            factories().push_back([] { return std::unique_ptr<Base>(new Derived); });
            if constexpr (std::is_copy_constructible<Derived>::value) {
                copiers()[std::type_index(typeid(Derived))] = [](const Base& object) {
                    return std::unique_ptr<Base>(new Derived(static_cast<const Derived&>(object)));
                };
            }
        }
    };

private:
    static std::unordered_map<std::type_index, Copier>& copiers()
    {
        static std::unordered_map<std::type_index, Copier> registered;
        return registered;
    }
};

} // namespace OmbrelSim
