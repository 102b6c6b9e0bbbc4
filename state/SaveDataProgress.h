// Keeps the state record across runs: the whole record as JSON under the preference key "GameData",
// loaded once per run and written back at every focus change, before going to the background, when
// unloading and when quitting. Static only; main thread only.
//
// Unreadable saved text is never dropped: it is kept under "GameData.corrupt" and the run starts from
// "GameData.lastGood" (the text the last successful load read) or, failing that, from the defaults.
#pragma once
#include <string>

namespace pf {
class IPreferences;
struct Lifecycle;
}  // namespace pf

class SaveDataProgress {
  public:
    static constexpr const char* kKey = "GameData";
    static constexpr const char* kLastGoodKey = "GameData.lastGood";
    static constexpr const char* kCorruptKey = "GameData.corrupt";

    // True from program start until the load has run.
    static inline bool isFirstTime = true;

    // Writes the current record under "GameData"; false (and a log line) when the store could not.
    static bool SaveData();
    // The once-per-run load; later calls return at once.
    static void LoadData();
    // Saves once the load has run, whether focus was gained or lost.
    static void Application_focusChanged(bool focus);

    // Uses this store and lifecycle instead of the running engine's; call before LoadData.
    static void Bind(pf::IPreferences& prefs, pf::Lifecycle& lifecycle);
    // Back to program start: not loaded, nothing bound. Subscriptions made before stop saving.
    static void ResetRun();

  private:
    static void LoadStored(pf::IPreferences& store);
};
