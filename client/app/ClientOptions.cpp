/*
 * Turns the command line into a ClientOptions value and produces the usage text, both from the
 * single declaration in Declare, so an option added there is parsed and listed alike.
 */
#include "client/app/ClientOptions.h"

#include "base/ArgParser.h"

namespace stylist {
namespace {

// The client's options, written into `options` as they are read.
base::ArgParser Declare(ClientOptions& options) {
    // The parser keeps pointers to the fields of options, so that object must outlive the parser
    // and stay in place while it parses.
    base::ArgParser args("stylist");
    args.Flag("--headless", &options.headless)
        .Flag("--help", &options.help)
        .Alias("-h")
        .Hidden()
        .Option("--script", "FILE", &options.script)
        .Option("--settings", "PATH", &options.settings)
        .Option("--data-dir", "DIR", &options.dataDir)
        .Option("--device-id", "ID", &options.deviceId)
        .Option("--language", "ko|en", &options.language)
        .OneOf({"ko", "en"})
        .Option("--resources", "DIR", &options.resources)
        .Option("--encode-outfit", "COSTUME", &options.encodeOutfit)
        .Option("--decode-outfit", "CODE", &options.decodeOutfit);
    return args;
}

}  // namespace

std::string ClientOptions::Usage() {
    // Usage needs fields to bind to, but nothing is parsed into them.
    ClientOptions ignored;
    return Declare(ignored).Usage();
}

std::optional<ClientOptions> ClientOptions::Parse(const std::vector<std::string>& args, std::string* error) {
    ClientOptions options;
    if (!Declare(options).Parse(args, error)) return std::nullopt;
    // Each option is valid alone, so the parser accepts both; the clash is checked here
    // afterwards.
    if (!options.encodeOutfit.empty() && !options.decodeOutfit.empty()) {
        *error = "--encode-outfit and --decode-outfit do not go together";
        return std::nullopt;
    }
    return options;
}

}  // namespace stylist
