// The game program: the client with its window. See client/app/ClientOptions.h
// for the command line.

#include <cstdlib>
#include <string>
#include <vector>

#include "base/Log.h"
#include "client/app/ClientProgram.h"
#include "client/desktop/WindowedPlatform.h"

int main(int argc, char** argv) {
#ifdef NDEBUG
    // A player's run logs what happens, not every step; STYLIST_LOG_LEVEL=debug shows those too.
    if (std::getenv("STYLIST_LOG_LEVEL") == nullptr) base::SetLogLevel(base::LogLevel::Info);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    return stylist::RunClient(args, stylist::MakeWindowedPlatform);
}
