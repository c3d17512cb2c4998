/*
 * Writes a session as text, one command per line, while frames are only counted until something
 * forces them out. Frame adds to the count, and EndFrames turns it into a `step` line when a frame
 * of another length arrives or when Command, Line or Flush is called. This keeps inputs and time
 * in the order they happened. Open has to succeed first, because the other writers return quietly
 * while no file is open.
 */
#include "app/SessionRecorder.h"

#include <charconv>
#include <variant>

#include "platform/engine/Engine.h"

namespace castaway {

bool SessionRecorder::Open(const std::filesystem::path& path, std::string& error) {
    out_.open(path, std::ios::out | std::ios::trunc);
    if (!out_) return error = "cannot write " + path.string(), false;
    out_ << "# A recorded session: castaway script replays it.\n";
    return true;
}

std::string SessionRecorder::Quote(std::string_view word) {
    // An empty word needs quotes too, or it would vanish between two spaces. The word a"b comes
    // out as "a\"b".
    bool plain = !word.empty() && word.find_first_of(" \t\"#\\") == std::string_view::npos;
    if (plain) return std::string(word);
    std::string q = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

std::string SessionRecorder::Number(float value) {
    // The shortest form of a float fits easily in 64 characters, so ec is not looked at.
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, end);
}

void SessionRecorder::Begin(engine::Engine& engine, std::string_view sceneToLoad) {
    if (!isOpen()) return;
    for (const auto& [key, value] : engine.prefs().Entries()) {
        std::vector<std::string> w{"prefs", "set", key};
        if (auto* i = std::get_if<int>(&value)) {
            w.insert(w.end(), {"int", std::to_string(*i)});
        } else if (auto* f = std::get_if<float>(&value)) {
            w.insert(w.end(), {"float", Number(*f)});
        } else {
            w.insert(w.end(), {"string", std::get<std::string>(value)});
        }
        Command(w);
    }
    // Before the first load the engine's scene is an empty one of its own, read from no file.
    const engine::Scene& active = engine.scenes().activeScene();
    std::string scene(sceneToLoad.empty() && !active.file.empty() ? std::string_view(active.name)
                                                                  : sceneToLoad);
    if (!scene.empty()) Command({"load", scene});
}

void SessionRecorder::EndFrames() {
    if (pendingFrames_ == 0) return;
    out_ << "step " << Number(pendingSeconds_);
    // Three frames of 0.5 s become `step 0.5 3`, and a single one is `step 0.5`.
    if (pendingFrames_ > 1) out_ << " " << pendingFrames_;
    out_ << "\n";
    pendingFrames_ = 0;
}

void SessionRecorder::Command(const std::vector<std::string>& words) {
    if (!isOpen() || words.empty()) return;
    EndFrames();
    for (std::size_t i = 0; i < words.size(); ++i) out_ << (i ? " " : "") << Quote(words[i]);
    out_ << "\n";
}

void SessionRecorder::Line(std::string_view line) {
    if (!isOpen()) return;
    EndFrames();
    out_ << line << "\n";
}

void SessionRecorder::Frame(float seconds) {
    if (!isOpen()) return;
    // The comparison is exact, so frames of even slightly different lengths are never merged.
    if (pendingFrames_ > 0 && seconds != pendingSeconds_) EndFrames();
    pendingSeconds_ = seconds;
    ++pendingFrames_;
}

void SessionRecorder::Flush() {
    if (!isOpen()) return;
    EndFrames();
    out_.flush();
}

void SessionRecorder::Close() {
    if (!isOpen()) return;
    Flush();
    out_.close();
}

}  // namespace castaway
