#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Object;

// An argument or result of a reflected operation: what button actions, delayed calls,
// animation events and the scenario runner pass around.
using Value = std::variant<std::monostate, bool, int, float, std::string, Object*>;

// Text of a value as the console and the scenario runner show it.
std::string ToText(const Value& v);

// Default number text of a float: the shortest text that reads back as the same float,
// with an exponent ("1E-07", "1E+15") for very small or very large magnitudes.
std::string FormatNumber(float v);

// Reads a decimal number the way scene data and the console write them.
std::optional<int> ParseInt(std::string_view text);
// A finite float written in full; none for anything else ("nan", "inf", out of range).
std::optional<float> ParseFloat(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);

// Converts a value to T. `exact` accepts only a value already of that type (used to pick
// between overloads before falling back to lenient conversion, e.g. "2" to an int).
template <class T>
std::optional<T> ConvertValue(const Value& v, bool exact);

template <>
std::optional<bool> ConvertValue<bool>(const Value& v, bool exact);
template <>
std::optional<int> ConvertValue<int>(const Value& v, bool exact);
template <>
std::optional<float> ConvertValue<float>(const Value& v, bool exact);
template <>
std::optional<std::string> ConvertValue<std::string>(const Value& v, bool exact);
template <>
std::optional<Object*> ConvertValue<Object*>(const Value& v, bool exact);

}  // namespace engine
