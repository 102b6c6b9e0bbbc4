// The system's web browser. The window build opens an address through the system; a web build opens it
// in a new tab; the headless driver has none (the trace hears of the address instead).
#pragma once
#include <string>

namespace pf {

class IBrowser {
  public:
    virtual ~IBrowser() = default;
    // Returns whether the address was handed over.
    virtual bool OpenUrl(const std::string& url) = 0;
};

// The privacy-policy page of this build (an https address, a build setting).
const char* PrivacyPolicyUrl();

}  // namespace pf
