// Outfit codes as players pass them around: any text read as a code, and as
// a costume string for the encoder. A code that reads gives 20 slots of -1 or
// 0..65535 whose own code is no longer and reads back to the same slots; a
// code that does not read says why, never half-read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Strings.h"
#include "base/Utf8.h"
#include "fuzz/Broken.h"
#include "tables/OutfitCode.h"

namespace {

constexpr const char* kTarget = "outfit code";

using stylist::OutfitCode;

void CheckSlots(const std::vector<int>& slots, std::string_view input) {
    if (slots.size() != static_cast<std::size_t>(OutfitCode::kSlotCount))
        Broken(kTarget, "not 20 slots", input);
    for (int value : slots)
        if (value < -1 || value > OutfitCode::kLargestItem)
            Broken(kTarget, "a slot value out of range", input);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    OutfitCode::Error error;
    const std::optional<std::vector<int>> slots = OutfitCode::Decode(input, &error);
    if (!slots) {
        if (error.problem == OutfitCode::Problem::None) Broken(kTarget, "refused without a reason", input);
        (void)error.Describe();
    } else {
        CheckSlots(*slots, input);
        OutfitCode::Error again;
        const std::optional<std::string> code = OutfitCode::Encode(*slots, &again);
        if (!code) Broken(kTarget, "a read code's outfit does not encode", input);
        if (code->size() > base::Utf8Length(base::Trim(input)))
            Broken(kTarget, "the outfit's own code is longer", input);
        if (OutfitCode::Decode(*code) != slots)
            Broken(kTarget, "the outfit's own code reads otherwise", input);
    }

    const std::optional<std::vector<int>> costume = OutfitCode::ParseCostume(input, &error);
    if (costume) {
        CheckSlots(*costume, input);
        const std::optional<std::string> code = OutfitCode::Encode(*costume, &error);
        if (code) {
            if (code->size() > OutfitCode::kMaxLength) Broken(kTarget, "a code past the longest", input);
            if (OutfitCode::Decode(*code) != costume)
                Broken(kTarget, "a costume's code reads otherwise", input);
        } else if (error.problem != OutfitCode::Problem::TooLong) {
            Broken(kTarget, "a parsed costume refused for another reason than its length", input);
        }
        (void)OutfitCode::CostumeText(*costume);
    }
    return 0;
}
