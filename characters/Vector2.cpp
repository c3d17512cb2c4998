/*
 * Converts a Vector2 to and from scene JSON, as [x, y], and plain text, as "x y". Both readers
 * write the target only after the whole input has passed, so a failed read leaves the old value.
 */
#include "characters/Vector2.h"

#include <sstream>

#include "platform/engine/Value.h"

namespace engine {

using castaway::Vector2;

bool FieldCodec<Vector2>::Read(Vector2& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    ctx.Fail("expected [x, y], found " + JsonText(j));
    return false;
}

std::string FieldCodec<Vector2>::Text(const Vector2& v) { return FormatNumber(v.x) + " " + FormatNumber(v.y); }

bool FieldCodec<Vector2>::Parse(Vector2& v, std::string_view s, std::string& err) {
    std::istringstream in{std::string(s)};
    std::string a, b, extra;
    in >> a >> b;
    auto x = ParseFloat(a);
    auto y = ParseFloat(b);
    // Trying to read a third word catches trailing text: "1 2 3" is rejected, while spaces around
    // "1 2" do no harm.
    if (!x || !y || (in >> extra)) {
        err = "expected \"x y\", found \"" + std::string(s) + "\"";
        return false;
    }
    v = {*x, *y};
    return true;
}

}  // namespace engine
