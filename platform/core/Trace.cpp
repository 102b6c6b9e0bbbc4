/*
 * Builds one JSON object per event, then hands it to the in-memory record and the writer.
 */
#include "platform/core/Trace.h"

#include <cmath>

#include "platform/core/JsonLimits.h"
#include "platform/time/Clock.h"

namespace pf {

void Trace::Emit(const std::string& event, nlohmann::json fields) {
    nlohmann::json line = nlohmann::json::object();
    line["ev"] = event;
    if (clock_) {
        line["frame"] = clock_->frameCount();
        // Rounded to the millisecond so traces stay readable and comparable.
        line["t"] = std::round(clock_->time() * 1000.0) / 1000.0;
    }
    // Merged last, so a field called ev, frame or t replaces the value set above.
    if (fields.is_object())
        for (auto& [k, v] : fields.items()) line[k] = v;
    // Held while the writer runs, so a writer must not call back into this trace.
    std::lock_guard lock(m_);
    if (recording_) recorded_.push_back(line);
    if (writer_) writer_(JsonText(line));
}

}  // namespace pf
