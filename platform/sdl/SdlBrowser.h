// The system's browser through SDL (xdg-open on Linux, the default browser elsewhere).
#pragma once
#include "platform/device/Browser.h"

namespace pf {

class SdlBrowser : public IBrowser {
  public:
    bool OpenUrl(const std::string& url) override;
};

}  // namespace pf
