#pragma once
// Makes components by their type name, for the layout loader. The engine's
// widgets are registered by RegisterEngineComponents; the game registers its
// own classes (windows, slots, the id component) the same way.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    void Register(std::string typeName, Factory factory);
    template <class T>
    void Register() {
        Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    bool Has(std::string_view typeName) const;
    // Null for a name nobody registered.
    std::unique_ptr<Component> Create(std::string_view typeName) const;

  private:
    std::map<std::string, Factory, std::less<>> m_Factories;
};

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
