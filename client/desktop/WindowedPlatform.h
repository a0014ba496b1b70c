#pragma once
// The platform of the windowed game (window, renderer, sound device). The
// windowed backend provides it; a build without one says so.

#include <optional>
#include <string>

#include "client/app/ClientOptions.h"
#include "engine/platform/Platform.h"

namespace stylist {

// The windowed platform, or nothing with `error` saying why.
std::optional<engine::Platform> MakeWindowedPlatform(const ClientOptions& options, std::string* error);

}  // namespace stylist
