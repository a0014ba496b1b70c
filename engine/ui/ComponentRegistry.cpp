/*
 * Maps type names to factories that build components, and registers the engine's own set. Code
 * that creates components by name must run after the registration, because an unknown name yields
 * null.
 */
#include "engine/ui/ComponentRegistry.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Tween.h"

namespace engine {

void ComponentRegistry::Register(std::string typeName, Factory factory) {
    // Registering a name a second time replaces the earlier factory, so the last registration
    // wins.
    m_Factories[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    return m_Factories.find(typeName) != m_Factories.end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view typeName) const {
    auto it = m_Factories.find(typeName);
    if (it == m_Factories.end()) return nullptr;
    return it->second();
}

// Each type is stored under its own kTypeName, so that constant is the name Create must be given.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Label>();
    registry.Register<Sprite>();
    registry.Register<Texture>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<Slider>();
    registry.Register<ProgressBar>();
    registry.Register<TextInput>();
    registry.Register<Panel>();
    registry.Register<Grid>();
    registry.Register<ScrollView>();
    registry.Register<ScrollBar>();
    registry.Register<Tween>();
    registry.Register<SpriteRenderer>();
}

}  // namespace engine
