/*
 * Converts an outfit between its costume string and its code, writing the result to `out` or the
 * reason for failure to `err`.
 */
#include "client/app/OutfitCodeTool.h"

#include <ostream>

#include "tables/OutfitCode.h"

namespace stylist {
namespace {

constexpr int kExitBadInput = 2;

}  // namespace

bool WantsOutfitCodeTool(const ClientOptions& options) {
    return !options.encodeOutfit.empty() || !options.decodeOutfit.empty();
}

int RunOutfitCodeTool(const ClientOptions& options, std::ostream& out, std::ostream& err) {
    OutfitCode::Error error;
    // Encoding wins when both options are given, and the decode option is then ignored.
    if (!options.encodeOutfit.empty()) {
        const auto slots = OutfitCode::ParseCostume(options.encodeOutfit, &error);
        // Encoding runs only if parsing succeeded. Either failure leaves `code` empty and its
        // reason in `error`, so one branch reports both.
        const auto code = slots ? OutfitCode::Encode(*slots, &error) : std::nullopt;
        if (!code) {
            err << "stylist: --encode-outfit: " << error.Describe() << "\n";
            return kExitBadInput;
        }
        out << *code << "\n";
        return 0;
    }
    const auto slots = OutfitCode::Decode(options.decodeOutfit, &error);
    if (!slots) {
        err << "stylist: --decode-outfit: " << error.Describe() << "\n";
        return kExitBadInput;
    }
    out << OutfitCode::CostumeText(*slots) << "\n";
    return 0;
}

}  // namespace stylist
