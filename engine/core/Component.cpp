#include "engine/core/Component.h"

#include "engine/core/Node.h"

namespace engine {

Component::~Component() = default;

Scene* Component::GetScene() const { return m_Node != nullptr ? m_Node->GetScene() : nullptr; }

}  // namespace engine
