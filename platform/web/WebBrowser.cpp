/*
 * Passes the address to the page's script as a C string; a nonzero answer is success, zero is
 * logged and returned as false.
 */
#include "platform/web/WebBrowser.h"

#include "platform/core/Log.h"

extern "C" {
// In web/library.js.
int pf_web_open_tab(const char* url);
}

namespace pf::web {

bool WebBrowser::OpenUrl(const std::string& url) {
    if (pf_web_open_tab(url.c_str())) return true;
    Log::Error("The browser did not open a tab for " + url + " (a pop-up blocker, or not an https address)");
    return false;
}

}  // namespace pf::web
