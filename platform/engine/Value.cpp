/*
 * Turns the engine's variant values into text and back, and converts them between types on
 * request. ConvertValue hands strings to the parsers and ToText hands floats to FormatNumber, so
 * the number syntax is decided in one place. Failed parses and refused conversions come back as an
 * empty optional rather than a default value. The functions keep no state, so calls can come in
 * any order.
 */
#include "platform/engine/Value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/engine/Object.h"

namespace engine {

std::string FormatNumber(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal to 0 as well, so it also prints without a sign.
    if (v == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string shortest(buf, end);
    float mag = std::fabs(v);
    if (mag >= 1e-5f && mag < 1e15f) {
        // Plain digits. to_chars may still have picked an exponent form for some values.
        if (shortest.find('e') == std::string::npos) return shortest;
        // The shortest form of 100000 is "1e+05", although the number lies in the plain range, so
        // it is written again in fixed form as "100000".
        auto [e2, ec2] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        return std::string(buf, e2);
    }
    auto [e3, ec3] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    std::string sci(buf, e3);
    // "1e-07" -> "1E-07", keeping at least two exponent digits.
    auto epos = sci.find('e');
    std::string mant = sci.substr(0, epos);
    std::string exp = sci.substr(epos + 1);
    char sign = '+';
    if (!exp.empty() && (exp[0] == '+' || exp[0] == '-')) {
        sign = exp[0];
        exp = exp.substr(1);
    }
    if (exp.size() < 2) exp.insert(0, 2 - exp.size(), '0');
    return mant + "E" + sign + exp;
}

std::string ToText(const Value& v) {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FormatNumber(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Object* o) const { return o ? o->Path() : "null"; }
    };
    return std::visit(Visitor{}, v);
}

std::optional<int> ParseInt(std::string_view text) {
    int out = 0;
    // from_chars refuses a leading plus, so it is dropped first: "+7" reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check refuses trailing text, so "12px" gives none instead of 12. A number outside
    // the range of int fails through ec.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return out;
}

std::optional<float> ParseFloat(std::string_view text) {
    float out = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    // "nan" and "inf" are not numbers a player, a scene or a script means.
    if (!std::isfinite(out)) return std::nullopt;
    return out;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "True" || text == "1" || text == "on") return true;
    if (text == "false" || text == "False" || text == "0" || text == "off") return false;
    return std::nullopt;
}

template <>
std::optional<bool> ConvertValue<bool>(const Value& v, bool exact) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (exact) return std::nullopt;
    if (auto i = std::get_if<int>(&v)) return *i != 0;
    if (auto s = std::get_if<std::string>(&v)) return ParseBool(*s);
    return std::nullopt;
}

template <>
std::optional<int> ConvertValue<int>(const Value& v, bool exact) {
    if (auto i = std::get_if<int>(&v)) return *i;
    if (exact) return std::nullopt;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto s = std::get_if<std::string>(&v)) return ParseInt(*s);
    // A float ends up here even in lenient mode: 2.0f is refused, not cut down to 2.
    return std::nullopt;
}

template <>
std::optional<float> ConvertValue<float>(const Value& v, bool exact) {
    if (auto f = std::get_if<float>(&v)) return *f;
    if (exact) return std::nullopt;
    if (auto i = std::get_if<int>(&v)) return static_cast<float>(*i);
    if (auto s = std::get_if<std::string>(&v)) return ParseFloat(*s);
    return std::nullopt;
}

template <>
std::optional<std::string> ConvertValue<std::string>(const Value& v, bool exact) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (exact) return std::nullopt;
    // An empty value would print as "", so it is refused here to keep it distinct from a real
    // empty string.
    if (std::holds_alternative<std::monostate>(v)) return std::nullopt;
    return ToText(v);
}

template <>
std::optional<Object*> ConvertValue<Object*>(const Value& v, bool exact) {
    if (auto o = std::get_if<Object*>(&v)) return *o;
    // An empty value becomes a null object only in lenient mode. A stored null pointer passes in
    // both modes, so a filled optional can still hold null.
    if (!exact && std::holds_alternative<std::monostate>(v)) return static_cast<Object*>(nullptr);
    return std::nullopt;
}

}  // namespace engine
