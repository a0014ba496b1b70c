#pragma once
// One-line local files ("OptionState", "CurCostumeState") in the per-user
// data folder, through the platform's file and device services.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Device;
class Files;
}  // namespace engine

namespace stylist {

class FileIO : public engine::Component {
    ENGINE_COMPONENT(FileIO)
  public:
    FileIO() = default;
    // Outside a running app (tests of single windows) the services are given.
    FileIO(engine::Files* files, const engine::Device* device) : m_Files(files), m_Device(device) {}
    FileIO(const FileIO&) = default;

    // The full path of a local file: the data folder joined with the name.
    std::filesystem::path pathForDocumentsFile(const std::string& filename) const;
    // Replaces the file with `str` and a line break. False (and a log line) when it cannot.
    bool writeStringToFile(const std::string& str, const std::string& filename);
    // The first line without its line break; nothing when the file is missing or empty.
    std::optional<std::string> readStringFromFile(const std::string& filename) const;

  private:
    engine::Files* FilesService() const;
    const engine::Device* DeviceService() const;

    engine::Files* m_Files = nullptr;
    const engine::Device* m_Device = nullptr;
};

}  // namespace stylist
