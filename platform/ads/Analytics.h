#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace ads {

struct AnalyticsEvent {
    std::string name;
    double time = 0;  // game seconds since launch
};

// Analytics events by name. Every event is kept in memory; with a data folder each is also
// appended, one JSON object a line, to the events file there, so the record outlives the run.
class Analytics {
public:
    static constexpr const char* kFileName = "events.jsonl";

    // The folder of the events file; empty keeps the events in memory only.
    void SetFolder(std::filesystem::path folder);
    std::filesystem::path folder() const;
    // The events file; empty when events stay in memory.
    std::filesystem::path file() const;

    // Records the event. False when the file could not be written (the event is still in memory).
    bool LogEvent(const std::string& name, double time);
    std::vector<AnalyticsEvent> Events() const;
    int Count(const std::string& name) const;

    struct FileContents {
        std::vector<AnalyticsEvent> events;
        std::vector<std::string> problems;  // "events.jsonl:4: what is wrong", lines skipped
        bool found = false;
    };
    // Reads an events file back; damaged lines are reported and skipped.
    static FileContents ReadFile(const std::filesystem::path& file);

private:
    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace ads
