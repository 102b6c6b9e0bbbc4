/*
 * Turns the command line into the one Options value that main uses to pick the headless or the
 * window run. A single pass walks argv from left to right, and the options that need a value share
 * one lambda that consumes the next argument. The first bad argument prints its reason to standard
 * error and ends the parse with nullopt, for which main returns 2. A repeated value overwrites the
 * earlier one, and options left out keep the defaults of the struct.
 */
#include "app/Options.h"

#include <charconv>
#include <iostream>

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps the loop's own i on, so the value is not read again as an option. Whatever comes
        // next is taken, even text that starts with a dash.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                std::cerr << "plankfall: " << a << " needs " << what << "\n";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
            // The script name is optional: in "--headless --seed 5" the next argument starts with
            // a dash, so it is left for the next pass and script stays "-". A lone "-" is taken by
            // the branch below.
            if (i + 1 < argc && argv[i + 1][0] != '-')
                o.script = argv[++i];
            else if (i + 1 < argc && std::string(argv[i + 1]) == "-")
                o.script = argv[++i];
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--assets") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.assetsDir = *v;
        } else if (a == "--seed") {
            auto v = value("a number");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), o.seed);
            // from_chars stops at the first character it cannot use without calling that an error,
            // so "12x" is caught only by the end pointer. A minus sign fails for this unsigned
            // type.
            if (ec != std::errc() || p != v->data() + v->size()) {
                std::cerr << "plankfall: --seed needs a number, got \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else if (a == "--start") {
            auto v = value("a screen name");
            if (!v) return std::nullopt;
            o.startScreen = *v;
        } else if (a == "--memory") {
            auto v = value("a number of megabytes");
            if (!v) return std::nullopt;
            int mb = 0;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), mb);
            // The number goes into a local first, so o.memoryMB is set only after the range check;
            // 1 << 24 is the 16777216 of the message.
            if (ec != std::errc() || p != v->data() + v->size() || mb < 1 || mb > (1 << 24)) {
                std::cerr << "plankfall: --memory needs megabytes from 1 to 16777216, got \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.memoryMB = mb;
        } else if (a == "--network") {
            auto v = value("on or off");
            if (!v) return std::nullopt;
            if (*v != "on" && *v != "off") {
                std::cerr << "plankfall: --network needs on or off, got \"" << *v << "\"\n";
                return std::nullopt;
            }
            o.network = *v == "on";
        } else if (a == "--stand-ins") {
            auto v = value("a JSON file");
            if (!v) return std::nullopt;
            o.standInsFile = *v;
        } else if (a == "--frames") {
            auto v = value("a number of frames");
            if (!v) return std::nullopt;
            auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), o.windowFrames);
            // 0 is refused although it is the default: running until quit is asked for by leaving
            // the option out.
            if (ec != std::errc() || p != v->data() + v->size() || o.windowFrames < 1) {
                std::cerr << "plankfall: --frames needs a number of frames from 1, got \"" << *v << "\"\n";
                return std::nullopt;
            }
        } else if (a == "--play") {
            o.playFromMenu = true;
        } else if (a == "--stamp-first-frame") {
            o.stampFirstFrame = true;
        } else if (a == "--trace") {
            auto v = value("a file");
            if (!v) return std::nullopt;
            o.traceFile = *v;
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: plankfall [--headless [SCRIPT|-]] [--data-dir DIR] [--assets DIR] [--seed N]"
                         " [--start Boot|Loading|GamePlay]\n"
                         "                 [--memory MB] [--network on|off] [--stand-ins FILE]\n"
                         "       window only: [--frames N] [--play] [--stamp-first-frame] [--trace FILE]\n";
            // Ends the process here, so arguments after --help are not looked at.
            std::exit(0);
        } else {
            std::cerr << "plankfall: unknown option \"" << a << "\" (try --help)\n";
            return std::nullopt;
        }
    }
    return o;
}
