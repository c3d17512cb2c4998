/*
 * Turns the JSON of a scene or a prefab into a tree of objects that are not switched on yet.
 * ReadJsonFile checks and parses the file, then Step takes work items off a stack; BuildOne makes
 * one object from each, reads its settings and components, and pushes its children. References to
 * other objects are put aside with Defer and resolved once the stack is empty. While reading,
 * location_ and at_ must name the place being read, because Fail and Defer copy them for error
 * messages. The first failure ends the build and discards everything made so far; after a success
 * TakeRoots hands the objects over.
 */
#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"

namespace engine {

namespace {
// Counts the node itself and everything below it, one for each later call of BuildOne, so the
// total fits the number of steps. An object with two children, one of which has a child of its
// own, gives 1 + (1 + 1) + 1 = 4. The contents of a prefab it names are not counted.
int CountObjects(const nlohmann::json& node) {
    int n = 1;
    if (node.is_object() && node.contains("children") && node["children"].is_array())
        for (auto& c : node["children"]) n += CountObjects(c);
    return n;
}

// BuildOne refuses a key that is not listed here, so a new object setting needs an entry as well
// as the code that reads it.
const char* kObjectKeys[] = {"name",  "tag",        "layer",    "active", "position", "rotation",
                             "scale", "components", "children", "prefab", "override"};

bool IsObjectKey(const std::string& k) {
    for (const char* o : kObjectKeys)
        if (k == o) return true;
    return false;
}

// Both numbers start at 1, and columns count bytes, so a character of several bytes moves the
// column by more than one. In the text a, newline, bc, byte 3 is the c and gives 2:2. An offset
// past the end gives the place just after the last byte.
std::string LineColumn(const std::string& text, std::size_t byte) {
    int line = 1, col = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}
}  // namespace

namespace {
// Deeper than any content we write; limits the recursion of everything that walks a document.
constexpr int kMaxJsonDepth = 200;
// Content files are small; anything bigger is not ours.
constexpr std::uintmax_t kMaxJsonBytes = 64u << 20;

// The byte where nesting first goes deeper than the limit, outside strings; npos when it never does.
std::size_t TooDeepAt(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escape covers exactly one byte, so an escaped quote does not end the string and a
            // doubled backslash does not escape the quote after it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Returns at the opening bracket that would make level 201; 200 levels still pass.
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            // Unbalanced text can take this below zero. That does no harm, since the parser stops
            // with a syntax error at the stray bracket.
            --depth;
        }
    }
    return std::string::npos;
}
}  // namespace

// Checks the depth before parsing, because the code that later walks the document calls itself
// once per level. On failure out keeps its old value and error holds the label, the place where it
// is known, and the reason.
bool SceneBuilder::ParseJson(const std::string& label, const std::string& text, nlohmann::json& out,
                             std::string& error) {
    if (std::size_t at = TooDeepAt(text); at != std::string::npos) {
        error = label + ":" + LineColumn(text, at) + ": nested deeper than " + std::to_string(kMaxJsonDepth) +
                " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Keep nlohmann's explanation, without its own position prefix.
        auto colon = what.find("syntax error");
        if (colon != std::string::npos) what = what.substr(colon);
        // The parser counts bytes from 1 while LineColumn takes an offset from 0, so byte 5
        // becomes offset 4; a byte of 0 is kept at 0 rather than wrapping round.
        error = label + ":" + LineColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": " + what;
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number out of range (1e400), say: the reader's other refusals.
        std::string what = e.what();
        // These messages start with the exception's name in square brackets; what follows the
        // bracket and its space is kept.
        auto end = what.find("] ");
        if (end != std::string::npos) what = what.substr(end + 2);
        error = label + ": " + what;
        return false;
    }
    return true;
}

// Fills text, when given, only after a successful parse; the builder needs that source to turn a
// place in the document into a line number.
bool SceneBuilder::ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error,
                                std::string* text) {
    std::error_code code;
    const auto status = std::filesystem::status(path, code);
    // A directory or a pipe is refused before it is opened, as reading a pipe could block. A
    // missing file passes this test and is reported when opening fails.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": is not a regular file";
        return false;
    }
    // The size is tested before any of the file is read into memory. When the size cannot be
    // found, the open below decides.
    if (auto size = std::filesystem::file_size(path, code); !code && size > kMaxJsonBytes) {
        error = path + ": is too big for a content file (" + std::to_string(size) + " bytes)";
        return false;
    }
    // Binary mode keeps the bytes as they are on disk, so offsets from the parser fit the text.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream ss;
    // An empty file leaves an empty string here, which the parser then refuses.
    ss << in.rdbuf();
    std::string read = ss.str();
    if (!ParseJson(path, read, out, error)) return false;
    if (text) *text = std::move(read);
    return true;
}

namespace {
// Walks the text of a document that parses down the steps of a JSON pointer, without building
// anything: messages ask for a line only once something is wrong.
class TextWalker {
public:
    explicit TextWalker(const std::string& text) : s_(text) {}

    // The byte where the last step's key (in an object) or value (in a list) begins; npos when
    // the document has no such place.
    std::size_t Find(const std::vector<std::string>& steps) {
        // The walk only moves forward, so one walker serves one search. In {"a": [10, 20]} the
        // steps a and 1 first set key_ to byte 1 and i_ to the bracket at byte 6, then i_ to the
        // 20 at byte 11, which is returned.
        Space();
        // With no steps the answer is the start of the document itself.
        std::size_t at = i_;
        for (const auto& step : steps) {
            if (i_ >= s_.size()) return std::string::npos;
            if (s_[i_] == '{') {
                if (!IntoKey(step)) return std::string::npos;
                // The result is the key, while i_ already stands on its value, ready for the next
                // step.
                at = key_;
            } else if (s_[i_] == '[') {
                if (!IntoEntry(step)) return std::string::npos;
                at = i_;
            } else {
                // A number, text or other plain value has nothing below it to step into.
                return std::string::npos;
            }
        }
        return at;
    }

private:
    bool At(char c) const { return i_ < s_.size() && s_[i_] == c; }
    void Space() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // After the separator of an entry: true when another entry follows.
    bool Next() {
        Space();
        if (!At(',')) return false;
        ++i_;
        Space();
        return true;
    }

    // Expects i_ on the opening brace and leaves it on the value of the wanted key. An empty
    // object fails at the first test for a quote.
    bool IntoKey(const std::string& want) {
        ++i_;
        Space();
        do {
            if (!At('"')) return false;
            key_ = i_;
            const std::string key = String();
            Space();
            if (!At(':')) return false;
            ++i_;
            Space();
            if (key == want) return true;
            Skip();
        } while (Next());
        return false;
    }

    bool IntoEntry(const std::string& want) {
        std::size_t index = 0;
        // The whole step must be a decimal number; an empty one or one with other characters after
        // the digits finds nothing.
        auto [end, ec] = std::from_chars(want.data(), want.data() + want.size(), index);
        if (ec != std::errc() || end != want.data() + want.size()) return false;
        ++i_;
        Space();
        // Without this test, index 0 of an empty list would be found at the closing bracket.
        if (At(']')) return false;
        for (std::size_t n = 0;; ++n) {
            if (n == index) return true;
            Skip();
            if (!Next()) return false;
        }
    }

    // A string at i_, decoded (keys with escapes are rare: the JSON reader decodes those).
    std::string String() {
        // Starts on the opening quote and leaves i_ just after the closing one, which Skip and
        // IntoKey rely on.
        const std::size_t start = i_++;
        bool escaped = false;
        while (i_ < s_.size() && s_[i_] != '"') {
            if (s_[i_] == '\\') {
                escaped = true;
                // Steps over the backslash here and the escaped byte below, so an escaped quote
                // does not end the loop.
                ++i_;
            }
            ++i_;
        }
        ++i_;
        // The 2 takes off both quotes: for "ab" starting at byte 5, i_ ends at 9 and the length is
        // 9 - 5 - 2 = 2.
        if (!escaped) return s_.substr(start + 1, i_ - start - 2);
        // The quotes are passed along, since the parser needs a complete JSON string; with
        // exceptions turned off, a bad one reads as empty.
        auto decoded = nlohmann::json::parse(s_.substr(start, i_ - start), nullptr, false);
        return decoded.is_string() ? decoded.get<std::string>() : std::string();
    }

    // Moves past one value of whatever kind and stops before the comma, space or closing bracket
    // that follows it, where Next takes over.
    void Skip() {
        if (At('"')) {
            String();
            return;
        }
        int depth = 0;
        while (i_ < s_.size()) {
            const char c = s_[i_];
            // Strings are passed as a whole, so brackets and commas inside them do not count.
            if (c == '"') {
                String();
                continue;
            }
            if (c == '{' || c == '[') {
                ++depth;
            } else if (c == '}' || c == ']') {
                // This bracket closes the surrounding list or object after a plain value, so it is
                // left in place for the caller.
                if (depth == 0) return;
                if (--depth == 0) {
                    ++i_;
                    return;
                }
            } else if (depth == 0 && (c == ',' || c == ' ' || c == '\n' || c == '\t' || c == '\r')) {
                return;
            }
            ++i_;
        }
    }

    // Held by reference: the text must outlive the walker.
    const std::string& s_;
    std::size_t i_ = 0;
    std::size_t key_ = 0;
};

// Returns a longer copy, so siblings can each extend the same parent path.
std::vector<std::string> Below(const std::vector<std::string>& at, std::initializer_list<std::string> more) {
    std::vector<std::string> out = at;
    out.insert(out.end(), more);
    return out;
}
}  // namespace

// Gives 0 when there is no source text or the place is not in it, and Fail then leaves the line
// out. Otherwise it is one more than the number of newlines before the place.
int SceneBuilder::LineOf(const std::string& text, const std::vector<std::string>& steps) {
    if (text.empty()) return 0;
    const std::size_t at = TextWalker(text).Find(steps);
    if (at == std::string::npos) return 0;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Reads nothing yet; errors in the document show up in the first Step. Without a source text,
// messages carry no line number.
SceneBuilder::SceneBuilder(Engine& engine, std::string fileLabel, nlohmann::json document, Mode mode,
                           std::string source)
    : engine_(engine),
      file_(std::move(fileLabel)),
      doc_(std::move(document)),
      mode_(mode),
      source_(std::move(source)) {}

// Only roots that nobody took are freed here; after TakeRoots there are none left.
SceneBuilder::~SceneBuilder() { Discard(); }

void SceneBuilder::Discard() {
    if (roots_.empty()) return;
    // Never woken, so no hooks: just make sure the engine forgets the components.
    std::vector<Component*> dead;
    std::vector<Object*> all;
    for (auto& r : roots_) r->CollectSubtree(all);
    for (Object* o : all)
        for (auto& c : o->components_) {
            // The scheduler keeps plain pointers to the owners of its entries, so these must go
            // before the components are freed.
            engine_.scheduler.StopEverythingOf(c.get());
            c->destroyed_ = true;
            dead.push_back(c.get());
        }
    engine_.Free(roots_, dead);
}

// Keeps the first message only, since later ones tend to follow from it. A message is put together
// as file, line, place and reason, such as a.json:12: objects[0] (/Lamp): and then the text given
// here. The line and the place are left out when they are not known.
void SceneBuilder::Fail(std::string message) {
    if (!error_.empty()) return;
    std::vector<std::string> steps = at_;
    for (auto& step : NestedSteps()) steps.push_back(std::move(step));
    const int line = LineOf(source_, steps);
    const std::string place = location_ + NestedText();
    error_ = file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) +
             (place.empty() ? std::string() : ": " + place) + ": " + message;
}

// Keeps a copy of the current place, because location_ and at_ will have moved on when the
// resolver runs. Waiting until the stack is empty lets a reference name an object that comes later
// in the document.
void SceneBuilder::Defer(std::function<bool(LoadContext&)> resolve) {
    std::vector<std::string> steps = at_;
    for (auto& step : NestedSteps()) steps.push_back(std::move(step));
    deferred_.push_back({location_ + NestedText(), std::move(steps), std::move(resolve)});
}

// Searches only the objects of this build. The path /A/B/C splits into the root name A and the
// rest B/C, and a path without a slash names a root. When several roots share the name, the next
// one is tried if the rest is not found below the first. Finding nothing gives null and records no
// error.
Object* SceneBuilder::ResolvePath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& r : roots_)
        if (r->name == head) {
            if (rest.empty()) return r.get();
            if (Object* o = r->FindChild(rest)) return o;
        }
    return nullptr;
}

Object* SceneBuilder::Prefab(std::string_view name) {
    std::string why;
    Object* root = engine_.prefabs().Get(name, &why);
    if (!root) Fail(why);
    return root;
}

// Builds up to budget objects, or all that are left when it is 0 or less, and returns true once
// there is nothing more to do. That includes a failure, so the caller must also check failed().
// With 25 objects and a budget of 10 the calls build 10, 10 and 5, and the third returns true. A
// prefab copy counts as one step, however many objects it brings.
bool SceneBuilder::Step(int budget) {
    if (finished_) return true;
    if (!started_) {
        started_ = true;
        if (mode_ == Mode::Scene) {
            if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array()) {
                Fail("a scene needs an \"objects\" list");
            } else {
                if (doc_.contains("settings")) {
                    if (doc_["settings"].is_object())
                        settings_ = doc_["settings"];
                    else
                        Fail("\"settings\" must be an object");
                }
                for (auto it = doc_.begin(); it != doc_.end(); ++it)
                    if (it.key() != "objects" && it.key() != "settings" && it.key() != "format") {
                        // Set so that the message gives the line of the unknown key.
                        at_ = {it.key()};
                        Fail("unknown key \"" + it.key() +
                             "\" (a scene has \"format\", \"objects\" and \"settings\")");
                    }
                at_.clear();
                ReadFormat();
                const auto& objs = doc_["objects"];
                // Pushed from last to first, so that objects[0] is popped first and roots keep the
                // order of the file. The entries point into doc_, which must not change while any
                // are on the stack.
                for (std::size_t i = objs.size(); i-- > 0;)
                    stack_.push_back({&objs[i],
                                      nullptr,
                                      "objects[" + std::to_string(i) + "]",
                                      {"objects", std::to_string(i)}});
                for (auto& o : objs) total_ += CountObjects(o);
            }
        } else {
            // A prefab document is itself the root object, so its path has no steps.
            stack_.push_back({&doc_, nullptr, "root", {}});
            total_ = CountObjects(doc_);
        }
        // Covers the checks above, including ReadFormat, whose own result is not looked at.
        if (failed()) {
            finished_ = true;
            Discard();
            return true;
        }
    }
    int done = 0;
    while (!stack_.empty() && (budget <= 0 || done < budget)) {
        // A copy, because BuildOne pushes children onto the stack and that may move its entries.
        Work w = stack_.back();
        stack_.pop_back();
        if (!BuildOne(w)) {
            finished_ = true;
            Discard();
            return true;
        }
        ++done;
        ++built_;
    }
    if (!stack_.empty()) return false;

    for (auto& d : deferred_) {
        // Puts back the place that was current when the reference was read, so an error points
        // there.
        location_ = d.location;
        at_ = d.at;
        if (!d.resolve(*this)) {
            // A resolver may return false without giving a reason; the build still needs an error
            // to count as failed.
            if (!failed()) Fail("a reference could not be resolved");
            break;
        }
    }
    deferred_.clear();
    finished_ = true;
    if (failed()) Discard();
    return true;
}

// A scene written for a newer game would load wrong in silence; an older format is read as it is.
bool SceneBuilder::ReadFormat() {
    auto format = doc_.find("format");
    if (format == doc_.end()) return true;  // the first format, written before scenes said so
    at_ = {"format"};
    // Fail returns nothing, so the comma supplies the false; the same form is used throughout the
    // reading code.
    if (!format->is_number_integer() || format->get<long long>() < 1)
        return Fail("\"format\" must be a whole number from 1, found " + JsonText(*format)), false;
    if (format->get<long long>() > kSceneFormat)
        return Fail("the scene is written in format " + std::to_string(format->get<long long>()) +
                    ", newer than this game reads (format " + std::to_string(kSceneFormat) + ")"),
               false;
    at_.clear();
    return true;
}

// Handles one work item: an overriding child goes onto an object that already exists, anything
// else makes a new object or copies a prefab. A false result means that Fail has been called, and
// Step then discards the whole build.
bool SceneBuilder::BuildOne(const Work& w) {
    const nlohmann::json& n = *w.node;
    location_ = w.pointer;
    at_ = w.at;
    if (!n.is_object()) {
        Fail("an object must be a JSON object, found " + JsonText(n));
        return false;
    }
    for (auto it = n.begin(); it != n.end(); ++it)
        if (!IsObjectKey(it.key())) {
            Fail("unknown key \"" + it.key() + "\" on an object");
            return false;
        }

    // {"name": N, "override": true, ...} below a prefab copy is the copy's own child N: its
    // settings, components and children go onto that child instead of a new object.
    if (n.contains("override")) {
        if (!n["override"].is_boolean()) return Fail("\"override\" must be true or false"), false;
        if (n["override"].get<bool>()) {
            if (n.contains("prefab")) return Fail("an overriding child cannot name a prefab"), false;
            if (!n.contains("name") || !n["name"].is_string())
                return Fail("an overriding child needs the \"name\" of the child it sets"), false;
            const std::string name = n["name"].get<std::string>();
            Object* own = nullptr;
            // Only direct children are searched, and the first with the name is taken. A root has
            // no parent and so nothing to override.
            if (w.parent)
                for (auto& c : w.parent->children_)
                    if (c->name == name) {
                        own = c.get();
                        break;
                    }
            if (!own) return Fail("no child \"" + name + "\" to override"), false;
            location_ = w.pointer + " (" + own->Path() + ")";
            return ReadSettings(*own, n) && ReadContents(*own, w);
        }
    }

    // Owns the new object until it is placed, so the early returns below free it.
    std::unique_ptr<Object> obj;
    if (n.contains("prefab")) {
        if (!n["prefab"].is_string()) {
            Fail("\"prefab\" must be the name of a prefab");
            return false;
        }
        Object* tmpl = Prefab(n["prefab"].get<std::string>());
        if (!tmpl) return false;
        std::string why;
        obj = engine_.CopyTree(*tmpl, why);
        if (!obj) {
            Fail("prefab \"" + n["prefab"].get<std::string>() + "\" cannot be copied: " + why);
            return false;
        }
    } else {
        if (!n.contains("name") || !n["name"].is_string() || n["name"].get<std::string>().empty()) {
            Fail("an object needs a \"name\"");
            return false;
        }
        obj = engine_.NewObject(n["name"].get<std::string>());
    }
    Object* o = obj.get();
    {
        // A prefab copy counts with its whole tree, so a small document cannot get round the limit
        // by naming large prefabs. Reaching the limit exactly is still allowed.
        std::vector<Object*> made;
        o->CollectSubtree(made);
        objectsMade_ += made.size();
    }
    if (objectsMade_ > mostObjects_) {
        Fail("more than " + std::to_string(mostObjects_) + " objects");
        return false;
    }
    // For a prefab copy the name is optional and replaces the one that came with the template.
    if (n.contains("name")) {
        if (!n["name"].is_string()) return Fail("\"name\" must be a text"), false;
        o->name = n["name"].get<std::string>();
    }
    // Put together from the parent's path, as the object is not linked to its parent yet.
    location_ = w.pointer + " (" + (w.parent ? w.parent->Path() : std::string()) + "/" + o->name + ")";
    if (!ReadSettings(*o, n)) return false;

    if (mode_ == Mode::Prefab) o->isTemplate_ = true;

    // Place it before reading components, so that paths and Where() see the whole chain.
    if (w.parent) {
        o->parent_ = w.parent;
        w.parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    if (mode_ == Mode::Prefab) {
        // A prefab may contain copies of other prefabs; their objects must be marked as well, not
        // just the top one.
        std::vector<Object*> all;
        o->CollectSubtree(all);
        for (Object* x : all) x->isTemplate_ = true;
    } else if (n.contains("prefab")) {
        // The copy's components join the frame only now that the builder owns the copy: a
        // failure above must not leave them behind in the engine.
        std::vector<Object*> all;
        o->CollectSubtree(all);
        for (Object* x : all)
            for (auto& c : x->components_) engine_.Track(*c);
    }
    return ReadContents(*o, w);
}

// A key that is absent leaves the present value alone. That is how a prefab copy or an overridden
// child keeps what the document does not mention.
bool SceneBuilder::ReadSettings(Object& object, const nlohmann::json& n) {
    Object* o = &object;
    if (n.contains("tag")) {
        if (!n["tag"].is_string()) return Fail("\"tag\" must be a text"), false;
        o->tag = n["tag"].get<std::string>();
    }
    if (n.contains("layer")) {
        if (!n["layer"].is_number_integer() || n["layer"].get<int>() < 0 || n["layer"].get<int>() > 31)
            return Fail("\"layer\" must be a whole number from 0 to 31"), false;
        o->layer = n["layer"].get<int>();
    }
    if (n.contains("active")) {
        if (!n["active"].is_boolean()) return Fail("\"active\" must be true or false"), false;
        // Sets the flag only; for a scene, activation is worked out when SceneSwitcher switches it
        // on.
        o->on_ = n["active"].get<bool>();
    }
    if (n.contains("position") && !FieldCodec<Vec3>::Read(o->localPosition, n["position"], *this))
        return false;
    if (n.contains("rotation")) {
        // The file holds Euler angles, while the object stores a quaternion.
        Vec3 euler;
        if (!FieldCodec<Vec3>::Read(euler, n["rotation"], *this)) return false;
        o->localRotation = Quat::Euler(euler);
    }
    if (n.contains("scale") && !FieldCodec<Vec3>::Read(o->localScale, n["scale"], *this)) return false;
    return true;
}

bool SceneBuilder::ReadContents(Object& object, const Work& w) {
    const nlohmann::json& n = *w.node;
    Object* o = &object;
    if (n.contains("components")) {
        const auto& comps = n["components"];
        if (!comps.is_array()) return Fail("\"components\" must be a list"), false;
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (!ReadComponent(*o, comps[i], w.pointer + ".components[" + std::to_string(i) + "]",
                               Below(w.at, {"components", std::to_string(i)})))
                return false;
    }
    if (n.contains("children")) {
        const auto& kids = n["children"];
        if (!kids.is_array()) return Fail("\"children\" must be a list"), false;
        // Again from last to first. As the children land on top of the stack, an object's whole
        // subtree is built before its next sibling.
        for (std::size_t i = kids.size(); i-- > 0;)
            stack_.push_back({&kids[i], o, w.pointer + ".children[" + std::to_string(i) + "]",
                              Below(w.at, {"children", std::to_string(i)})});
    }
    return true;
}

bool SceneBuilder::ReadComponent(Object& o, const nlohmann::json& c, const std::string& pointer,
                                 std::vector<std::string> at) {
    location_ = pointer + " (" + o.Path() + ")";
    at_ = std::move(at);
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        return Fail("a component needs a \"type\""), false;
    std::string typeName = c["type"].get<std::string>();
    const TypeInfo* info = engine_.registry.Find(typeName);
    if (!info) return Fail("unknown component type \"" + typeName + "\""), false;
    // {"type": T, "override": true, ...} sets fields of the T the object already has (from its
    // prefab) instead of adding another one.
    Component* existing = nullptr;
    if (c.contains("override")) {
        if (!c["override"].is_boolean()) return Fail("\"override\" must be true or false"), false;
        if (c["override"].get<bool>()) {
            // Compares the type itself, so a component of a related type does not match; with
            // several of the same type the first one is set.
            for (auto& have : o.components_)
                if (have->type_ == info) {
                    existing = have.get();
                    break;
                }
            if (!existing) return Fail("no " + typeName + " on the object to override"), false;
        }
    }
    // Stays the owner until the fields are read, so a new component that fails to read is freed
    // without having joined the object.
    std::unique_ptr<Component> made = existing ? nullptr : info->create();
    Component* comp = existing ? existing : made.get();
    comp->type_ = info;
    location_ += ", " + typeName;
    // The JSON library keeps keys sorted by default, so fields are read in that order and not in
    // the order of the file.
    for (auto it = c.begin(); it != c.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type" || key == "override") continue;
        if (key == "enabled") {
            if (!it->is_boolean()) return Fail("\"enabled\" must be true or false"), false;
            comp->enabled_ = it->get<bool>();
            continue;
        }
        const FieldInfo* f = info->Field(key);
        if (!f) {
            // The message lists the fields that do exist, which helps with a misspelt name.
            std::string known;
            for (auto& fi : info->fields) {
                if (!known.empty()) known += ", ";
                known += fi.name;
            }
            std::string message = "unknown field \"" + key + "\" of ";
            message.append(typeName).append(known.empty() ? " (it has no fields)" : " (fields: ");
            if (!known.empty()) message.append(known).append(")");
            at_.push_back(key);  // the line of the key itself
            return Fail(message), false;
        }
        // The field's name is added to both forms of the place while it is read, then taken off
        // again for the next one.
        std::string saved = location_;
        location_ += "." + key;
        at_.push_back(key);
        if (!f->read(*comp, *it, *this)) {
            if (!failed()) Fail("cannot be read");
            return false;
        }
        location_ = saved;
        at_.pop_back();
    }
    if (existing) return true;
    // A template's component is linked by hand, without going through AttachComponent; for other
    // objects AttachComponent does the linking.
    if (o.isTemplate_) {
        made->object_ = &o;
        o.components_.push_back(std::move(made));
    } else {
        o.AttachComponent(std::move(made), {});
    }
    return true;
}

// Call this after Step has returned true and failed() is false. The caller owns the objects from
// then on.
std::vector<std::unique_ptr<Object>> SceneBuilder::TakeRoots() { return std::move(roots_); }

}  // namespace engine
