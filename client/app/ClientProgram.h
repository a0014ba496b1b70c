#pragma once
// The client program: options, settings, the platform, the scene, then the
// frame loop (or an automation script). Returns the process exit code.

#include <string>
#include <vector>

namespace stylist {

// `args` without the program name.
int RunClient(const std::vector<std::string>& args);

}  // namespace stylist
