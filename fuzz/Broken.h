#pragma once
// A property a fuzz target checks does not hold: says which, with the input,
// and stops the program so that libFuzzer keeps the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <string_view>

[[noreturn]] inline void Broken(const char* target, const char* what, std::string_view input) {
    std::fprintf(stderr, "%s: %s for input '%.*s'\n", target, what, static_cast<int>(input.size()),
                 input.data());
    std::abort();
}
