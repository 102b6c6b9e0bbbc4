// Log lines into the trace, as the headless program shows them: each line becomes a `log` event with its
// level and text. The sink is removed when this goes, on every way out of the run that made it.
#pragma once

namespace pf {

class Trace;

class TraceLog {
  public:
    explicit TraceLog(Trace& trace);
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;
};

}  // namespace pf
