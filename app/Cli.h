#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class PrefStore;
}

namespace castaway {

// What a front-end beyond the terminal (the desktop window) gets from the command line: the
// content folder, a way to open the player's store (as `play` opens it; null when it cannot be
// opened, the reason already written), whether log lines go to standard error, and the words
// after its name.
struct FrontEndArgs {
    std::filesystem::path content;
    std::function<std::unique_ptr<engine::PrefStore>()> openStore;
    bool storeChosen = false;  // --store was given
    bool verbose = false;
    std::vector<std::string> args;
};
using FrontEnd = std::function<int(const FrontEndArgs&, std::ostream& out, std::ostream& err)>;

// The castaway command line: play (default), script FILE..., prefs ..., with --store PATH,
// --content DIR and --help everywhere. Returns the process exit code.
// `frontEnds` adds commands by name (`castaway window ...`).
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           const std::map<std::string, FrontEnd>& frontEnds = {});

}  // namespace castaway
