#pragma once
// The client program's command line.
//
//   --headless          no window and no sound device
//   --script FILE       run an automation script (see ScriptRunner)
//   --settings PATH     the settings file (default: <config folder>/client.json)
//   --data-dir DIR      the per-user data folder
//   --device-id ID      the device's unique id (default: kept in the data folder)
//   --language ko|en    the system language (default: from the environment)
//   --resources DIR     the resource root (tables, layout, sprites, sounds)
//   --encode-outfit COSTUME   print the outfit code of a costume string and exit
//   --decode-outfit CODE      print the costume string of an outfit code and exit

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace stylist {

struct ClientOptions {
    bool headless = false;
    bool help = false;
    std::filesystem::path script;
    std::filesystem::path settings;  // empty: the default place
    std::filesystem::path dataDir;   // empty: the per-user data folder
    std::string deviceId;
    std::string language;  // "ko", "en" or empty
    std::filesystem::path resources;
    // Either makes the program a codec tool: no window, settings or server.
    std::string encodeOutfit;
    std::string decodeOutfit;

    // Nothing (and `error` set) on an unknown option, a missing or a bad value.
    static std::optional<ClientOptions> Parse(const std::vector<std::string>& args, std::string* error);
    static std::string Usage();
};

}  // namespace stylist
