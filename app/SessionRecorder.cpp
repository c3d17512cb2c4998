/*
 * Keeps a session as text that can be run again. Open settles where the text may go, Begin puts
 * down the starting state, and Command, Line and Frame then add to it in the order things
 * happened. Frames are not written as they come: equal ones gather in a pending count, which
 * EndFrames turns into a single step line before any command, flush or close. While no file is
 * open, the recording calls do nothing.
 */
#include "app/SessionRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <variant>

#include "platform/ads/Analytics.h"
#include "platform/engine/Engine.h"

namespace castaway {

// With no store there is nothing to protect, so the list is empty.
std::vector<std::filesystem::path> SessionRecorder::StoreFiles(const std::filesystem::path& store) {
    if (store.empty()) return {};
    std::vector<std::filesystem::path> files{store};
    for (const char* companion : {"-wal", "-shm", "-journal"}) {
        std::filesystem::path p = store;
        // Appended to the file name itself with no separator, so a store "a/save.db" gives
        // "a/save.db-wal".
        p += companion;
        files.push_back(p);
    }
    files.push_back(store.parent_path() / ads::Analytics::kFileName);
    return files;
}

bool SessionRecorder::Open(const std::filesystem::path& path, std::string& error,
                           const std::vector<std::filesystem::path>& gameFiles) {
    // A recording still open is finished first, so its pending frames reach its own file.
    Close();
    // By name first: a companion the store has not made yet must not be made by us.
    std::error_code ec;
    // Resolves links in the part of the path that exists and tidies the rest, so it also works for
    // a file not made yet.
    const std::filesystem::path named = std::filesystem::weakly_canonical(path, ec);
    for (const auto& game : gameFiles)
        if (!ec && named == std::filesystem::weakly_canonical(game, ec))
            return error = "will not record into " + path.string() + ": it is the game's own file " +
                           game.string(),
                   false;
    // Not emptied on opening: what the name leads to is looked at first. A pipe without a
    // reader refuses at once rather than waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) return error = "cannot write " + path.string() + ": " + std::strerror(errno), false;
    struct stat st {};
    std::string refusal;
    // Asked of the open descriptor rather than the path, so the file examined is the one emptied
    // further down.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) refusal = "it is not a regular file";
    for (const auto& game : gameFiles) {
        struct stat other {};
        // The same device and inode mean the same file under another name, such as a hard link,
        // which comparing paths cannot find.
        if (refusal.empty() && ::stat(game.c_str(), &other) == 0 && other.st_dev == st.st_dev &&
            other.st_ino == st.st_ino)
            refusal = "it is the game's own file " + game.string();
    }
    if (refusal.empty() && ::ftruncate(fd, 0) != 0) refusal = std::strerror(errno);
    // From here the stream owns the descriptor. Mode "w" does not empty the file in fdopen, hence
    // the ftruncate before it.
    if (refusal.empty()) out_ = ::fdopen(fd, "w");
    if (!out_) {
        ::close(fd);
        return error = "will not record into " + path.string() + ": " +
                       (refusal.empty() ? std::string(std::strerror(errno)) : refusal),
               false;
    }
    Write("# A recorded session: castaway script replays it.\n");
    return true;
}

void SessionRecorder::Write(std::string_view text) {
    if (out_) std::fwrite(text.data(), 1, text.size(), out_);
}

std::string SessionRecorder::Quote(std::string_view word) {
    bool plain = !word.empty();
    // Taken as unsigned, so UTF-8 bytes from 0x80 up do not count as control bytes and pass
    // unchanged.
    for (unsigned char c : word)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '#' || c == '\\') plain = false;
    if (plain) return std::string(word);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string q = "\"";
    for (unsigned char c : word) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < ' ' || c == 0x7f) {
            // A line feed, byte 10, becomes \x0a: its high half gives 0 and its low half gives a.
            q += "\\x";
            q += kHex[c >> 4];
            q += kHex[c & 15];
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

std::string SessionRecorder::Number(float value) {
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
        // A float 0.5 stored under volume comes out as: prefs set volume float 0.5. The type word
        // is needed because the text alone does not tell 1 the int from 1 the string.
        Command(w);
    }
    // Before the first load the engine's scene is an empty one of its own, read from no file.
    const engine::Scene& active = engine.scenes().activeScene();
    std::string scene(sceneToLoad.empty() && !active.file.empty() ? std::string_view(active.name)
                                                                  : sceneToLoad);
    if (!scene.empty()) Command({"load", scene});
}

// Three frames of 0.02 become "step 0.02 3"; a single one leaves out the count.
void SessionRecorder::EndFrames() {
    if (pendingFrames_ == 0) return;
    std::string line = "step " + Number(pendingSeconds_);
    if (pendingFrames_ > 1) line += " " + std::to_string(pendingFrames_);
    Write(line + "\n");
    pendingFrames_ = 0;
}

void SessionRecorder::Command(const std::vector<std::string>& words) {
    if (!isOpen() || words.empty()) return;
    // The waiting frames ran before this command, so they must stand before it in the file.
    EndFrames();
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) line += (i ? " " : "") + Quote(words[i]);
    Write(line + "\n");
}

void SessionRecorder::Line(std::string_view line) {
    if (!isOpen()) return;
    EndFrames();
    // A line of the language never holds a line end; one that did would run as two commands.
    std::string one(line);
    for (char& c : one)
        if (c == '\n' || c == '\r') c = ' ';
    Write(one + "\n");
}

void SessionRecorder::Frame(float seconds) {
    if (!isOpen()) return;
    // A step line holds at most as many frames as `step` takes.
    if (pendingFrames_ > 0 && (seconds != pendingSeconds_ || pendingFrames_ >= kMostFramesPerStep))
        EndFrames();
    pendingSeconds_ = seconds;
    ++pendingFrames_;
}

void SessionRecorder::Flush() {
    if (!isOpen()) return;
    EndFrames();
    std::fflush(out_);
}

void SessionRecorder::Close() {
    if (!isOpen()) return;
    // Must come before the stream is closed, as it still writes the pending frames.
    Flush();
    std::fclose(out_);
    // Makes a second Close, such as the destructor's, do nothing.
    out_ = nullptr;
}

}  // namespace castaway
