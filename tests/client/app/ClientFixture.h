#pragma once
// The plain headless client of the app tests: the shared headless client over
// a data folder the test holds, with the settings text it gives (none by
// default), built when the test says.

#include <string>

#include "tests/client/support/HeadlessClient.h"
#include "tests/client/support/TempFolder.h"

namespace stylist::test {

class TestClient : public HeadlessClient {
  public:
    // Local files in `data` must be written before the scene is built.
    explicit TestClient(const TempFolder& data, const std::string& settingsJson = "{}")
        : HeadlessClient({.dataFolder = data.Path(), .settings = settingsJson}) {}
};

}  // namespace stylist::test
