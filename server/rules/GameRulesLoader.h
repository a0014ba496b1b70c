#pragma once
// Builds GameRules from the shipped table files and the bad-word list.

#include <memory>
#include <string>

#include "server/rules/GameRules.h"

namespace server {

// tablesFolder holds ITM6, ALB3, ...; badWordsFile is UTF-8 with one word a line.
// nullptr with *error naming the file when something required is missing.
std::shared_ptr<const GameRules> LoadGameRules(const std::string& tablesFolder,
                                               const std::string& badWordsFile, std::string* error);

// Where the bad-word list sits beside the tables in the source tree and the
// installed share folder: <tables>/../../assets/text/BadWords.txt.
std::string DefaultBadWordsFile(const std::string& tablesFolder);

}  // namespace server
