#pragma once
// Opens the store the settings' "database" value names: "sqlite:PATH".

#include <memory>
#include <string>

#include "server/store/Store.h"

namespace server {

// Creates the file's folder when missing. nullptr with *error on failure.
std::unique_ptr<Store> OpenStore(const std::string& database, std::string* error);

}  // namespace server
