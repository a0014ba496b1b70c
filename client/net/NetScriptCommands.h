#pragma once
// Script commands about the server link, for automation runs against a real
// server: headless frames run far faster than the server answers, so a
// script waits for the link rather than for game time.
//
//   wait-link [SECONDS]   run frames until no request is in flight or
//                         waiting (for six frames in a row); fails after
//                         SECONDS of real time (default 20)

#include <span>

#include "client/app/ScriptRunner.h"

namespace stylist {

// The commands above, as a table.
std::span<const ScriptRunner::CommandEntry> NetScriptCommands();
void AddNetScriptCommands(ScriptRunner& runner);

}  // namespace stylist
