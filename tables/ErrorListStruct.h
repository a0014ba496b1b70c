#pragma once

#include <string>

namespace stylist {

// One player-facing text of the error-text table, in the language it was loaded in.
struct ErrorListStruct {
    int m_Index = 0;
    std::string m_Text;
};

}  // namespace stylist
