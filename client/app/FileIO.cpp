/*
 * Keeps one line of text per file, going through the platform's storage and device services. Both
 * services are looked up again on each call, and the line break the writer appends is the one the
 * reader cuts off.
 */
#include "client/app/FileIO.h"

#include "engine/core/App.h"
#include "base/Log.h"

namespace stylist {

engine::Files* FileIO::FilesService() const {
    // A service given to the constructor wins over the app's.
    if (m_Files != nullptr) return m_Files;
    engine::App* app = GetApp();
    return app != nullptr ? app->GetPlatform().files.get() : nullptr;
}

const engine::Device* FileIO::DeviceService() const {
    if (m_Device != nullptr) return m_Device;
    engine::App* app = GetApp();
    return app != nullptr ? app->GetPlatform().device.get() : nullptr;
}

std::filesystem::path FileIO::pathForDocumentsFile(const std::string& filename) const {
    const engine::Device* device = DeviceService();
    // Without a device the bare name comes back, which is relative to the working directory.
    if (device == nullptr) return std::filesystem::path(filename);
    return device->DataFolder() / filename;
}

bool FileIO::writeStringToFile(const std::string& str, const std::string& filename) {
    engine::Files* files = FilesService();
    if (files == nullptr) {
        base::LogWarning("local files: no file storage; '", filename, "' is not written");
        return false;
    }
    return files->Write(filename, str + "\n");
}

std::optional<std::string> FileIO::readStringFromFile(const std::string& filename) const {
    engine::Files* files = FilesService();
    if (files == nullptr) return std::nullopt;
    std::optional<std::string> text = files->Read(filename);
    // Saving an empty string leaves a file with just a line break, so it reads back as an empty
    // line, not as nothing.
    if (!text || text->empty()) return std::nullopt;
    std::string line = text->substr(0, text->find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace stylist
