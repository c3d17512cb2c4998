#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace castaway {

// The castaway command line: play (default), script FILE..., prefs ..., with --store PATH,
// --content DIR and --help everywhere. Returns the process exit code.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace castaway
