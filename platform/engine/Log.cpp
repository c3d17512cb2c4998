/*
 * Passes each line to the connected sinks first and then, while capturing, stores it for Contains
 * to search.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    if (!enabled) return;
    LogLine line{level, std::string(text)};
    // The sinks must run before the capture below, which moves the line's text away.
    sinks_.Raise(line);
    if (capturing_) captured_.push_back(std::move(line));
}

bool Log::Contains(std::string_view substring) const {
    return std::any_of(captured_.begin(), captured_.end(),
                       [&](const LogLine& l) { return l.text.find(substring) != std::string::npos; });
}

Log::Sink StderrSink() {
    return [](const LogLine& line) {
        // The level is printed with an explicit length because a string_view need not end in a
        // null character.
        std::fprintf(stderr, "[%.*s] %s\n", static_cast<int>(ToString(line.level).size()),
                     ToString(line.level).data(), line.text.c_str());
    };
}

}  // namespace engine
