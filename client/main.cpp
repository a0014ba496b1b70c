// The game client. See client/app/ClientOptions.h for the command line.

#include <string>
#include <vector>

#include "client/app/ClientProgram.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return stylist::RunClient(args);
}
