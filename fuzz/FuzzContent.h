#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// What every loader target shares: a content folder of its own that sees the game's real
// content (linked in), into which one fuzzed file at a time is written.
namespace fuzzing {

namespace fs = std::filesystem;

class Content {
public:
    // `linked`: entries of the game's content folder to show in this one ("prefabs", "items.json").
    explicit Content(const std::vector<std::string>& linked) {
        std::string pattern = (fs::temp_directory_path() / "castaway-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        dir_ = pattern;
        const fs::path real = CASTAWAY_CONTENT_DIR;
        for (const auto& name : linked) {
            fs::create_directories((dir_ / name).parent_path());
            fs::create_symlink(real / name, dir_ / name);
        }
    }
    ~Content() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    const fs::path& dir() const { return dir_; }

    // Writes the input as `relative` (replacing it) and returns its path.
    fs::path Put(const std::string& relative, const std::uint8_t* data, std::size_t size) const {
        const fs::path file = dir_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return file;
    }
    fs::path Put(const std::string& relative, const std::string& text) const {
        return Put(relative, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }

private:
    fs::path dir_;
};

}  // namespace fuzzing
