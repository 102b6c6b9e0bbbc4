/*
 * Drives an engine from text: Run reads lines, RunLine splits each into words and looks the first
 * one up in the command table, and the handler found there checks its arguments before it acts.
 * The constructor fills that table with the built-in commands, which push input, raise lifecycle
 * signals, edit a text field or step frames of a fixed length. Bad input travels as a ScriptError
 * up to Run, which turns the first one into a message and status 2. Once stop_ is set, the frame
 * loop and the line loop both end.
 */
#include "platform/headless/ScriptDriver.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <sstream>

#include "platform/core/NumberText.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiInput.h"

namespace pf {

std::vector<std::string> ScriptDriver::Words(const std::string& line) {
    std::vector<std::string> out;
    // Without a "#", find gives npos and substr keeps the whole line. A "#" inside a word cuts
    // too: "click a#b" yields "click" and "a".
    std::istringstream ss(line.substr(0, line.find('#')));
    std::string w;
    while (ss >> w) out.push_back(w);
    return out;
}

ScriptDriver::ScriptDriver(Engine& engine) : engine_(engine) {
    Register("wait", "wait SECONDS", [this](const Args& a) {
        Count(a, 1, "wait SECONDS");
        double s = Number(a, 0, "wait SECONDS");
        if (s < 0 || s > 36000) throw ScriptError("wait SECONDS: SECONDS must be from 0 to 36000");
        WaitSeconds(s);
    });
    Register("frames", "frames N", [this](const Args& a) {
        Count(a, 1, "frames N");
        int n = Integer(a, 0, "frames N");
        if (n < 0 || n > 10'000'000) throw ScriptError("frames N: N must be from 0 to 10000000");
        Frames(n);
    });
    Register("tap", "tap X Y  (screen pixels of the 720 x 1280 layout)", [this](const Args& a) {
        Count(a, 2, "tap X Y");
        // Input holds a single pending tap, so a frame runs straight after the push; a second tap
        // pushed before it would replace this one.
        engine_.input().PushTap(
            {static_cast<float>(Number(a, 0, "tap X Y")), static_cast<float>(Number(a, 1, "tap X Y"))});
        Frames(1);
    });
    Register("tapw", "tapw X Y  (world units)", [this](const Args& a) {
        Count(a, 2, "tapw X Y");
        Vec3 w{static_cast<float>(Number(a, 0, "tapw X Y")), static_cast<float>(Number(a, 1, "tapw X Y")), 0};
        // Uses the camera as it stands now. With its default centre and height, 1280 / 10 gives
        // 128 pixels per unit, so "tapw 1 2" taps pixel (488, 384).
        engine_.input().PushTap(engine_.input().camera().WorldToScreen(w));
        Frames(1);
    });
    Register("click", "click CONTROL", [this](const Args& a) {
        Count(a, 1, "click CONTROL");
        Button* b = FindButton(engine_, a[0]);
        if (!b) throw ScriptError("click CONTROL: no control named \"" + a[0] + "\"");
        // The way a tap on its middle would take: under a panel or anything else in front it is not
        // reached, so a script cannot press what a player cannot.
        auto* element = b->gameObject().GetComponent<UIElement>();
        // The hit test runs only for an active, enabled button that has a UIElement. Otherwise
        // front is set equal to element, so the call goes on to Click, which does the refusing.
        UIElement* front = element && b->isActiveAndEnabled()
                               ? FrontTargetAt(engine_, b->gameObject().position().xy())
                               : element;
        if (front == element) {
            b->Click();  // refuses (and says so) when hidden or not usable
        } else {
            // A covered control is no script error: the refusal goes to the trace with the name of
            // what lies in front, and the script carries on.
            engine_.services().trace->Emit("click",
                                           {{"control", a[0]},
                                            {"accepted", false},
                                            {"covered_by", front ? front->gameObject().name() : ""}});
        }
        Frames(1);
    });
    Register("type", "type FIELD TEXT", [this](const Args& a) {
        if (a.size() < 2) throw ScriptError("type FIELD TEXT: expected 2 arguments");
        GameObject* o = nullptr;
        // The roots are searched in order and the first match wins; when none matches, o is left
        // null by the last assignment.
        for (auto& r : engine_.roots())
            if ((o = r->FindDeep(a[0]))) break;
        TextInput* input = o ? o->GetComponent<TextInput>() : nullptr;
        if (!input) throw ScriptError("type FIELD TEXT: no text field named \"" + a[0] + "\"");
        // Replaces the field's text directly, without going through Input, and runs no frame.
        input->text = a[1];
    });
    Register("back", "back", [this](const Args& a) {
        Count(a, 0, "back");
        engine_.input().PushBackKey();
        Frames(1);
    });
    Register("focus", "focus on|off", [this](const Args& a) {
        Count(a, 1, "focus on|off");
        engine_.services().lifecycle.focusChanged.Raise(OnOff(a, 0, "focus on|off"));
        Frames(1);
    });
    Register("pause", "pause", [this](const Args& a) {
        Count(a, 0, "pause");
        // Raised before pause, so subscribers to both signals hear of the background first; both
        // go out before the next frame.
        engine_.services().lifecycle.willEnterBackground.Raise();
        engine_.services().lifecycle.pause.Raise(true);
        Frames(1);
    });
    Register("resume", "resume", [this](const Args& a) {
        Count(a, 0, "resume");
        engine_.services().lifecycle.pause.Raise(false);
        Frames(1);
    });
    Register("lowmemory", "lowmemory", [this](const Args& a) {
        Count(a, 0, "lowmemory");
        engine_.services().lifecycle.lowMemory.Raise();
        Frames(1);
    });
    Register("quit", "quit", [this](const Args& a) {
        Count(a, 0, "quit");
        Quit();
    });
}

void ScriptDriver::Register(const std::string& name, const std::string& usage, Handler handler) {
    // Registering a name again replaces the earlier command, built-in ones included.
    commands_[name] = {usage, std::move(handler)};
}

void ScriptDriver::Frames(int count) {
    // stop_ is tested before each frame, so a Quit inside the loop ends it at once and is not
    // raised again by later frames.
    for (int i = 0; i < count && !stop_; ++i) {
        engine_.Frame(kFrame);
        // The game's own quit control ends the run the way the window build does: quitting is raised
        // (the record is saved) and nothing after it runs.
        if (IDevice* device = engine_.services().device; device && device->quitRequested()) Quit();
    }
}

void ScriptDriver::Quit() {
    engine_.services().lifecycle.quitting.Raise();
    engine_.services().trace->Emit("quit");
    RequestStop();
}

void ScriptDriver::WaitSeconds(double seconds) {
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames, 0.01 s (0.6 of a frame) gives 1
    // and 0.005 s (0.3) gives none. The longest wait the command allows, 36000 s, is 2160000
    // frames and fits an int.
    Frames(static_cast<int>(std::llround(seconds / kFrame)));
}

double ScriptDriver::Number(const Args& a, size_t i, const std::string& usage) {
    if (i >= a.size()) throw ScriptError(usage + ": missing argument " + std::to_string(i + 1));
    const std::string& s = a[i];
    std::optional<double> v = ParseDouble(s);
    if (!v) throw ScriptError(usage + ": \"" + s + "\" is not a number");
    return *v;
}

int ScriptDriver::Integer(const Args& a, size_t i, const std::string& usage) {
    if (i >= a.size()) throw ScriptError(usage + ": missing argument " + std::to_string(i + 1));
    const std::string& s = a[i];
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole word must be used up: "12x" stops at the x and is refused, as are "1.5", a leading
    // plus sign and a value too large for int.
    if (ec != std::errc() || p != s.data() + s.size())
        throw ScriptError(usage + ": \"" + s + "\" is not an integer");
    return v;
}

bool ScriptDriver::OnOff(const Args& a, size_t i, const std::string& usage) {
    if (i < a.size() && a[i] == "on") return true;
    if (i < a.size() && a[i] == "off") return false;
    throw ScriptError(usage + ": expected on or off");
}

void ScriptDriver::Count(const Args& a, size_t n, const std::string& usage) {
    if (a.size() != n)
        throw ScriptError(usage + ": expected " + std::to_string(n) + " argument" + (n == 1 ? "" : "s") +
                          ", got " + std::to_string(a.size()));
}

void ScriptDriver::RunLine(const std::string& line) {
    // Measured on the raw line, so a long comment counts towards the limit as well.
    if (line.size() > kMaxLine)
        throw ScriptError("line longer than " + std::to_string(kMaxLine) + " characters");
    auto words = Words(line);
    // Blank lines and lines holding only a comment do nothing and are no error.
    if (words.empty()) return;
    auto it = commands_.find(words[0]);
    if (it == commands_.end()) throw ScriptError("unknown command \"" + words[0] + "\"");
    Args args(words.begin() + 1, words.end());
    it->second.handler(args);
}

// A stop request ends the loop before the next line is read and still returns 0. Only ScriptError
// is caught here; any other exception passes through to the caller.
int ScriptDriver::Run(std::istream& in, const std::string& sourceName) {
    std::string line;
    int number = 0;
    while (!stop_ && std::getline(in, line)) {
        // Counted before the line runs, blank lines included, so messages number lines from 1 as
        // an editor does.
        ++number;
        try {
            RunLine(line);
        } catch (const ScriptError& e) {
            std::cerr << sourceName << ":" << number << ": " << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace pf
