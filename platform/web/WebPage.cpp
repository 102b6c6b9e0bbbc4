/*
 * Keeps two pointers for the page: the callbacks of the running frame loop and the engine that
 * receives events. RunFrames stores the callbacks and registers CallFrame, which runs one frame
 * per browser call and ends the loop when a frame returns false. The page's script enters through
 * the exported C functions at the end, which raise lifecycle events or push input only while an
 * engine is attached.
 */
#include "platform/web/WebPage.h"

#include <emscripten.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/scene/Engine.h"

extern "C" {
// In web/library.js.
void pf_web_report_exit(int status);
char* pf_web_storage_open_error();
}

namespace pf::web {

namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<void()> finish;
};
Frames* running = nullptr;
Engine* attached = nullptr;

void CallFrame(void*) {
    if (!running) return;
    if (running->frame()) return;
    emscripten_cancel_main_loop();
    std::unique_ptr<Frames> done(running);
    // Cleared before finish is called, so a finish that calls RunFrames again does not have its
    // new callbacks wiped afterwards.
    running = nullptr;
    if (done->finish) done->finish();
}

}  // namespace

void RunFrames(std::function<bool()> frame, std::function<void()> finish) {
    running = new Frames{std::move(frame), std::move(finish)};
    // 0: at the display's rate, through requestAnimationFrame; no simulated infinite loop, so the caller
    // returns and keeps what it made.
    emscripten_set_main_loop_arg(CallFrame, nullptr, 0, 0);
}

void AttachEngine(Engine* engine) {
    attached = engine;
}

void ReportExit(int status) {
    pf_web_report_exit(status);
}

std::string StorageOpenError() {
    // The script hands over an allocated string; it is copied and then freed here, and null stands
    // for no error.
    char* text = pf_web_storage_open_error();
    if (!text) return "";
    std::string out(text);
    std::free(text);
    return out;
}

}  // namespace pf::web

// The page's events, called from web/library.js.
extern "C" {

EMSCRIPTEN_KEEPALIVE void pf_web_visibility(int visible) {
    if (!pf::web::attached) return;
    pf::Lifecycle& life = pf::web::attached->services().lifecycle;
    if (!visible) {
        life.willEnterBackground.Raise();
        life.pause.Raise(true);
    } else {
        life.pause.Raise(false);
    }
}

EMSCRIPTEN_KEEPALIVE void pf_web_pagehide() {
    if (pf::web::attached) pf::web::attached->services().lifecycle.unloading.Raise();
}

EMSCRIPTEN_KEEPALIVE void pf_web_back() {
    if (pf::web::attached) pf::web::attached->input().PushBackKey();
}

EMSCRIPTEN_KEEPALIVE void pf_web_online(int online) {
    pf::Log::Info(online ? "The browser is online" : "The browser is offline");
    if (pf::web::attached) pf::web::attached->services().lifecycle.reachabilityChanged.Raise(online != 0);
}

}  // extern "C"
