#pragma once
// Small in-memory resources for the data tests.

#include <map>
#include <string>

#include "tables/TextReader.h"

namespace stylist::test {

inline TextReader MapReader(std::map<std::string, std::string> files) {
    return [files = std::move(files)](const std::string& name) -> std::optional<std::string> {
        const auto found = files.find(name);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace stylist::test
