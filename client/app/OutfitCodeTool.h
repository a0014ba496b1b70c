#pragma once
// The outfit codec's command-line face, for tools and tests:
//   stylist --encode-outfit 0,-1,...,853,-1,-1   prints the code
//   stylist --decode-outfit CODE                 prints the costume string
// A bad costume or a bad code prints the reason on `err` and gives 2.

#include <iosfwd>

#include "client/app/ClientOptions.h"

namespace stylist {

// True when the options ask for the codec rather than the game.
bool WantsOutfitCodeTool(const ClientOptions& options);
// The program's exit code.
int RunOutfitCodeTool(const ClientOptions& options, std::ostream& out, std::ostream& err);

}  // namespace stylist
