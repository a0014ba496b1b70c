/*
 * Reads the platform's device id and puts it in the title label at start. The guest sign-in calls
 * the same UniqueId, so the label shows the id that becomes the account key.
 */
#include "client/net/DeviceID.h"

#include "engine/core/App.h"
#include "base/Log.h"
#include "engine/ui/Label.h"

namespace stylist {

std::string DeviceID::UniqueId(engine::App* app) {
    if (app == nullptr || !app->GetPlatform().device) {
        base::LogWarning("DeviceID: the platform has no device id");
        return {};
    }
    return app->GetPlatform().device->UniqueId();
}

void DeviceID::DeclareFields(engine::FieldBinder& binder) {
    binder.Field("m_IDLabel", m_IDLabel);
}

void DeviceID::Start() {
    if (m_IDLabel != nullptr) m_IDLabel->SetText(UniqueId(GetApp()));
}

}  // namespace stylist
