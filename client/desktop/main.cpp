// The game program: the client with its window. See client/app/ClientOptions.h
// for the command line.

#include <string>
#include <vector>

#include "client/app/ClientProgram.h"
#include "client/desktop/WindowedPlatform.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return stylist::RunClient(args, stylist::MakeWindowedPlatform);
}
