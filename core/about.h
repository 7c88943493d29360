#pragma once

// What both programs print for --version, in the GNU form.

#include <string>
#include <string_view>

#include "version.h"

namespace zentorra {

inline std::string versionText(std::string_view program)
{
    return std::string(program) + " (Zentorra) " + std::string(kVersion) +
           "\n"
           "Copyright (C) 2026 The Zentorra developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

} // namespace zentorra
