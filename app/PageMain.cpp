#include "app/PageMain.h"

#include <memory>

#include "app/HeadlessMain.h"
#include "app/WindowMain.h"
#include "platform/core/Log.h"
#include "platform/scene/Engine.h"
#include "platform/web/WebBrowser.h"
#include "platform/web/WebDevice.h"
#include "platform/web/WebPage.h"
#include "platform/web/WebStorage.h"

namespace {

// Lives as long as the page does: the browser calls its frames after RunInPage has returned.
struct PageGame {
    pf::web::WebBrowser browser;  // before the game, which holds it
    WindowGame game;
    std::unique_ptr<pf::web::WebStorage> storage;
};

// The copy asked for at quit answers after the game has gone: the storage stays for it, to the end of
// the page.
void KeepForLateAnswers(std::unique_ptr<pf::web::WebStorage> storage) {
    static std::unique_ptr<pf::web::WebStorage> kept;
    if (!storage) return;
    storage->Detach();
    kept = std::move(storage);
}

}  // namespace

int RunInPage(const Options& options) {
    auto* page = new PageGame();
    const bool started = page->game.Start(options, [page](pf::Engine& engine) {
        pf::Services& services = engine.services();
        services.browser = &page->browser;
        services.ownDevice = std::make_unique<pf::web::WebDevice>(services.trace, services.browser);
        services.device = services.ownDevice.get();
        page->storage = std::make_unique<pf::web::WebStorage>(services.trace);
        page->storage->Install(engine);
        const std::string error = pf::web::StorageOpenError();
        if (!error.empty())
            pf::Log::Error("The browser's storage cannot be used (" + error +
                           "): progress lasts until the page closes");
        pf::web::AttachEngine(&engine);
    });
    if (!started) {
        pf::web::AttachEngine(nullptr);
        const int status = page->game.Finish();
        KeepForLateAnswers(std::move(page->storage));
        delete page;
        pf::web::ReportExit(status);
        return status;
    }
    pf::web::RunFrames([page] { return page->game.Frame(); },
                       [page] {
                           pf::web::AttachEngine(nullptr);
                           const int status = page->game.Finish();
                           KeepForLateAnswers(std::move(page->storage));
                           delete page;
                           pf::web::ReportExit(status);
                       });
    return 0;
}

int RunHeadlessInPage(const Options& options) {
    const int status = RunHeadless(options);
    pf::web::ReportExit(status);
    return status;
}
