/*
 * Keeps analytics events in memory and, once a folder is set, appends each new one to a file as a
 * JSON line that ReadFile can read back. One mutex guards the folder and the list, and LogEvent
 * holds it through the write, so lines from two threads cannot mix. Events logged before SetFolder
 * are not written later.
 */
#include "platform/ads/Analytics.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

namespace ads {

void Analytics::SetFolder(std::filesystem::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
}

std::filesystem::path Analytics::folder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

std::filesystem::path Analytics::file() const {
    std::lock_guard lock(mutex_);
    // Without the test an empty folder would give the bare file name, a path in the working
    // directory.
    return folder_.empty() ? folder_ : folder_ / kFileName;
}

bool Analytics::LogEvent(const std::string& name, double time) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, time});
    if (folder_.empty()) return true;
    // A failure here is not checked, because opening the file below then fails and reports it.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    std::ofstream out(folder_ / kFileName, std::ios::app | std::ios::binary);
    if (!out) return false;
    // One line per event; a line cut short by a crash only loses that event.
    out << nlohmann::json{{"event", name}, {"time", time}}.dump() << "\n";
    // Flushing first brings a write error out in time for the returned result.
    out.flush();
    return static_cast<bool>(out);
}

std::vector<AnalyticsEvent> Analytics::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

int Analytics::Count(const std::string& name) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(),
                                          [&](const AnalyticsEvent& e) { return e.name == name; }));
}

Analytics::FileContents Analytics::ReadFile(const std::filesystem::path& file) {
    FileContents out;
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    out.found = true;
    std::string line;
    int n = 0;
    const std::string label = file.filename().string();
    while (std::getline(in, line)) {
        ++n;
        // Blank lines still count in n, so reported line numbers match the file.
        if (line.empty()) continue;
        // The false turns exceptions off; bad JSON comes back as a discarded value.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string() ||
            (j.contains("time") && !j["time"].is_number())) {
            out.problems.push_back(label + ":" + std::to_string(n) + ": not an event, skipped");
            continue;
        }
        // An event without a time is accepted and gets 0.
        out.events.push_back({j["event"].get<std::string>(), j.value("time", 0.0)});
    }
    return out;
}

}  // namespace ads
