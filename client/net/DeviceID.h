#pragma once
// Shows the device's unique identifier (the guest account key) on the title screen.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class App;
class Label;
}  // namespace engine

namespace stylist {

class DeviceID : public engine::Component {
    ENGINE_COMPONENT(DeviceID)
  public:
    engine::Label* m_IDLabel = nullptr;

    // The platform's stable id of this device; empty (and a log line) without one.
    static std::string UniqueId(engine::App* app);

    void Start() override;
    void DeclareFields(engine::FieldBinder& binder) override;
};

}  // namespace stylist
