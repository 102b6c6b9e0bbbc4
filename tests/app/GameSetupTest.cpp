// Where the program keeps its data when no folder is given: a headless run under plankfall-headless, the
// window under SDL's preference path, both from $XDG_DATA_HOME else $HOME/.local/share. A relative
// $XDG_DATA_HOME is no place for a headless run's data; the window's path takes it as SDL does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/GameSetup.h"

namespace {

// Sets (or, given nullopt, unsets) an environment variable for the scope, then puts it back.
class EnvScope {
  public:
    EnvScope(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* was = std::getenv(name)) was_ = was;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (was_)
            setenv(name_, was_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

  private:
    const char* name_;
    std::optional<std::string> was_;
};

TEST(DataFolders, HeadlessAndWindowFoldersComeFromXdgDataHomeElseHome) {
    struct Case {
        std::optional<std::string> xdg, home;
        std::string headless, window;
    };
    const Case cases[] = {
        {"/x", "/h", "/x/plankfall-headless", "/x/plankfall/plankfall"},
        {std::nullopt, "/h", "/h/.local/share/plankfall-headless", "/h/.local/share/plankfall/plankfall"},
        {"", "/h", "/h/.local/share/plankfall-headless", "/h/.local/share/plankfall/plankfall"},
        {"rel", "/h", "/h/.local/share/plankfall-headless", "rel/plankfall/plankfall"},
        {std::nullopt, std::nullopt, "", ""},
        {std::nullopt, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("XDG_DATA_HOME=" + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
        EnvScope xdg("XDG_DATA_HOME", c.xdg);
        EnvScope home("HOME", c.home);
        EXPECT_EQ(DefaultDataDir(), c.headless);
        EXPECT_EQ(WindowSaveDir(), c.window);
        if (!c.window.empty()) {
            EXPECT_TRUE(IsWindowSaveDir(c.window + "/"));
            EXPECT_FALSE(IsWindowSaveDir(c.headless));
        }
    }
}

}  // namespace
