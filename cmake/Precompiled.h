// The standard and JSON headers nearly every source includes, compiled once per target when
// CASTAWAY_PCH is on (the CI builds). Sources still include what they use: the default build
// has no precompiled header, so a missing include shows there.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>
