// The folder of the running executable, as SDL finds it (ends in "/").
#pragma once
#include <string>

namespace pf {
// "" when SDL cannot tell (the log says why).
std::string SdlBasePath();
}  // namespace pf
