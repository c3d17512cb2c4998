#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Signal.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// One log for the whole engine. The game's texts pass through unchanged (colour tags
// included); front-ends decide how to show them. `enabled` is the global switch the ad
// manager's settings can turn off.
class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    bool enabled = true;

    // Sinks see every line written while the log is enabled, until their connection goes.
    Connection AddSink(Sink sink) { return sinks_.Connect(std::move(sink)); }
    // A sink that hears for as long as the log lives (a front-end's echo to the terminal).
    void KeepSink(Sink sink) { kept_.push_back(AddSink(std::move(sink))); }

    // Keeps every line in memory; tests and the scenario runner read it back.
    void StartCapture() { capturing_ = true; }
    void StopCapture() { capturing_ = false; }
    const std::vector<LogLine>& Captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    bool Contains(std::string_view substring) const;

private:
    Signal<const LogLine&> sinks_;
    std::vector<Connection> kept_;
    bool capturing_ = false;
    std::vector<LogLine> captured_;
};

// Writes lines to standard error with a level prefix; the plain default sink.
Log::Sink StderrSink();

}  // namespace engine
