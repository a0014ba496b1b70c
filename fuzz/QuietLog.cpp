// The fuzz programs run millions of inputs; the developer log of each would
// drown what matters (a crash report), so it goes nowhere.
#include "base/Log.h"

namespace {

const bool kQuiet = (base::SetLogSink([](base::LogLevel, std::string_view) {}), true);

}  // namespace
