#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace castaway {

// Writes what a player did, frame by frame, as a scenario file that `castaway script` replays to
// the same state: the store as the session found it, the scene it started in, then every input
// and press in scenario commands with the frames between them. Frames of the same length are
// written as one `step` line.
class SessionRecorder {
public:
    // False with the reason when the file cannot be written, or when it is not a regular file
    // or is one of `gameFiles` (the store and its companions: a recording over them would
    // destroy what is saved). Nothing is written or emptied then.
    bool Open(const std::filesystem::path& path, std::string& error,
              const std::vector<std::filesystem::path>& gameFiles = {});
    bool isOpen() const { return out_ != nullptr; }
    // The files of the store at `store` a recording must never be written over.
    static std::vector<std::filesystem::path> StoreFiles(const std::filesystem::path& store);

    // The starting point: every stored value, then `load` of the active scene (or of
    // `sceneToLoad` when the session opens it itself; nothing when no scene is loaded yet).
    void Begin(engine::Engine& engine, std::string_view sceneToLoad = {});
    // One scenario command, from words (quoted where they need it).
    void Command(const std::vector<std::string>& words);
    // A line already in the scenario language (a console command, a scenario's own line).
    void Line(std::string_view line);
    // One frame of `seconds` ran.
    void Frame(float seconds);
    // Writes what is pending; the file stays open.
    void Flush();
    void Close();
    ~SessionRecorder() { Close(); }

    // A word as the scenario language reads it back, whatever bytes it holds: quoted when it
    // holds spaces, quotes, a #, a backslash, a control byte or nothing. Inside the quotes a
    // quote or backslash is escaped with a backslash and every control byte (a line end
    // included) is written \xHH, so no value can end its line.
    static std::string Quote(std::string_view word);
    // The most frames one `step` line runs, as `frames` is bounded.
    static constexpr long kMostFramesPerStep = 216000;
    // The shortest text that reads back as the same float.
    static std::string Number(float value);

    SessionRecorder() = default;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

private:
    void EndFrames();
    void Write(std::string_view text);

    std::FILE* out_ = nullptr;
    float pendingSeconds_ = 0;
    long pendingFrames_ = 0;
};

}  // namespace castaway
