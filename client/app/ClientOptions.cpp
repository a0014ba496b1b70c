#include "client/app/ClientOptions.h"

#include <string_view>

namespace stylist {

const char* ClientOptions::Usage() {
    return "usage: stylist [--headless] [--script FILE] [--settings PATH] [--data-dir DIR]\n"
           "               [--device-id ID] [--language ko|en] [--resources DIR]\n";
}

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    ClientOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name.resize(equals);
        }
        auto value = [&](std::string& out) {
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                *error = "option " + name + " needs a value";
                return false;
            }
            if (out.empty()) {
                *error = "option " + name + " needs a value";
                return false;
            }
            return true;
        };
        std::string text;
        if (name == "--headless" && !inlineValue) {
            options.headless = true;
        } else if ((name == "--help" || name == "-h") && !inlineValue) {
            options.help = true;
        } else if (name == "--script") {
            if (!value(text)) return std::nullopt;
            options.script = text;
        } else if (name == "--settings") {
            if (!value(text)) return std::nullopt;
            options.settings = text;
        } else if (name == "--data-dir") {
            if (!value(text)) return std::nullopt;
            options.dataDir = text;
        } else if (name == "--device-id") {
            if (!value(options.deviceId)) return std::nullopt;
        } else if (name == "--language") {
            if (!value(options.language)) return std::nullopt;
            if (options.language != "ko" && options.language != "en") {
                *error = "option --language wants ko or en, not '" + options.language + "'";
                return std::nullopt;
            }
        } else if (name == "--resources") {
            if (!value(text)) return std::nullopt;
            options.resources = text;
        } else {
            *error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace stylist
