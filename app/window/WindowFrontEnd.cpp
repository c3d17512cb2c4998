/*
 * Plays the game in a window through SDL, OpenGL and ImGui, on the desktop or in a browser page.
 * RunWindow parses the options, builds a session that owns the store, the game and the recorder,
 * opens the front end, runs an optional scenario, then draws frames. Each frame turns queued SDL
 * events into engine input, steps the engine, and draws the world and the interface into an
 * offscreen framebuffer that is copied to the window or read back for a picture. Input handed to
 * the engine is also passed to the recorder, in the same order, so that a session can be replayed.
 * Open must succeed before the first frame, because drawing needs its OpenGL and ImGui contexts.
 */
#include "app/window/WindowFrontEnd.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/Game.h"
#include "app/PlayerView.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "app/window/Gl.h"
#include "app/window/IconAtlas.h"
#include "app/window/PictureBook.h"
#include "app/window/SynthAudio.h"
#include "app/window/UiStyle.h"
#include "app/window/WorldRenderer.h"
#include "inventory/DamageGUI.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/GuiController.h"
#include "platform/survival/ImageFader.h"
#include "platform/survival/ItemDatabase.h"
#include "platform/survival/LookController.h"
#include "platform/survival/NavigationOverlay.h"
#include "platform/system/DesktopUrlOpener.h"

namespace castaway::window {

namespace {
// How long a notice about saving stays on screen, in seconds of play.
constexpr double kNoticeSeconds = 6;
}  // namespace

// Goes to the normal output for --help and to the error output after a bad option. The option list
// repeats what ParseWindowOptions accepts, so the two have to change together.
const char* const kWindowUsage = R"(usage: castaway [options] window [window options]
window options:
  --size WxH          the window's size (default 1280x720)
  --frames N          draw N frames of 1/60 s, then stop (default: play on the real clock)
  --screenshot FILE   write the last frame as a PNG picture
  --scenario FILE     run the scenario commands of FILE before the frames
  --record FILE       write what the player does as a scenario file (castaway script replays it)
  --touch             play as on a phone: on-screen stick, look area and action buttons
  --mute              no sound
  --hidden            do not show the window (the picture is still drawn and can be saved)
  --triggers          draw trigger zones
keys: WASD or arrows move, mouse looks, Space jumps, Shift runs, E interacts, left button uses,
      1-6 pick a hotbar slot, Tab or I opens the inventory, Escape frees the cursor.
)";

namespace {

// Axis units for each pixel of pointer travel: 100 pixels give 15. The mouse in FeedMouse and the
// look area in DrawTouchControls share it, so a drag turns the view as far as the same mouse
// movement.
constexpr float kLookPerPixel = 0.15f;

// The cast to unsigned char matters: SDL's key names are UTF-8, and std::tolower is undefined for
// the negative values that bytes above 127 have where char is signed.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The engine's name of a desktop key: SDL's own name in lower case ("w", "space", "left shift").
std::string KeyName(SDL_Keycode key) { return Lower(SDL_GetKeyName(key)); }

// Checks that another word follows a[i], so the caller can take it with ++i. What that word looks
// like does not matter here; each option judges its own value.
bool NeedValue(const std::vector<std::string>& a, std::size_t i, std::string& message) {
    if (i + 1 < a.size()) return true;
    message = "castaway window: " + a[i] + " needs a value";
    return false;
}

}  // namespace

// Reads the words from left to right, so a repeated option overwrites the earlier one. On false,
// message says why and o may already hold some of the values. --help does not end the reading:
// "--help --bogus" is still an error, because the unknown word is met afterwards.
bool ParseWindowOptions(const std::vector<std::string>& a, WindowOptions& o, std::string& message,
                        bool& help) {
    help = false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::string& w = a[i];
        if (w == "--help" || w == "-h") {
            help = true;
        } else if (w == "--touch") {
            o.touch = true;
        } else if (w == "--mute") {
            o.mute = true;
        } else if (w == "--hidden") {
            o.hidden = true;
        } else if (w == "--triggers") {
            o.showTriggers = true;
        } else if (w == "--frames") {
            if (!NeedValue(a, i, message)) return false;
            auto n = engine::ParseInt(a[++i]);
            // The comma expression sets message and then returns false. Zero is allowed and means
            // no frames; a negative number is refused because RunWindow takes a negative count as
            // playing on the real clock.
            if (!n || *n < 0) return message = "castaway window: --frames takes a whole number", false;
            o.frames = *n;
        } else if (w == "--size") {
            if (!NeedValue(a, i, message)) return false;
            const std::string& s = a[++i];
            auto x = s.find('x');
            // "800x600" splits at index 3 into "800" and "600". Without an "x", the first substr
            // takes the whole word and hv stays empty, so "800" alone is refused below.
            auto wv = engine::ParseInt(s.substr(0, x)),
                 hv = x == std::string::npos ? std::nullopt : engine::ParseInt(s.substr(x + 1));
            // Both bounds are inclusive: 64 and 8192 are accepted on either side.
            if (!wv || !hv || *wv < 64 || *hv < 64 || *wv > 8192 || *hv > 8192)
                return message = "castaway window: --size takes WIDTHxHEIGHT, such as 1280x720", false;
            o.width = *wv;
            o.height = *hv;
        } else if (w == "--screenshot" || w == "--scenario" || w == "--record") {
            // One branch serves three options that each take a file name. The conditional below
            // picks the field to fill, and w still refers to the option's own word after ++i has
            // stepped on to the value.
            if (!NeedValue(a, i, message)) return false;
            (w == "--screenshot" ? o.screenshot : w == "--scenario" ? o.scenario : o.record) = a[++i];
        } else {
            message = "castaway window: unknown option " + w;
            return false;
        }
    }
    return true;
}

// Holds the window, the OpenGL and ImGui state and what is drawn with them. Null and zero mean
// "not made yet", which lets the destructor clean up after an Open that stopped half-way.
struct WindowFrontEnd::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The offscreen framebuffer with its colour and depth storage. Render makes them on its first
    // call, and until then ReadPixels has nothing to read and returns false.
    unsigned fbo = 0, color = 0, depth = 0;
    // The size the storage was last allocated for. Render compares the drawable size with it and
    // allocates again only when they differ; ReadPixels reports it as the picture's size.
    int fboW = 0, fboH = 0;
    WorldRenderer world;
    ImGuiContext* imgui = nullptr;
    // Which of ImGui's two backends started. They are separate flags because one can succeed while
    // the other fails, and only a started backend may be shut down.
    bool imguiSdl = false, imguiGl = false;
    std::unique_ptr<SynthAudio> audio;
    // True when the buffer swap itself waits for the display. Run sleeps between frames only when
    // this is false.
    bool vsync = false;
    UiStyle style;
    PictureBook pictures;
    IconAtlas icons;
};

// panels_ is built from impl_->style and impl_->pictures, so the class must declare impl_ before
// panels_: members are initialised in the order of their declaration, whatever the order of this
// list.
WindowFrontEnd::WindowFrontEnd(engine::Engine& engine, WindowOptions options, SessionRecorder* recorder)
    : engine_(engine),
      options_(std::move(options)),
      recorder_(recorder),
      impl_(std::make_unique<Impl>()),
      panels_(std::make_unique<WidgetPanels>(engine, recorder, impl_->style, impl_->pictures)) {
    // A shown window keeps drawing the loading screen while a scene's navigation mesh builds;
    // a recorded or hidden one waits at once, so a replay or a frame count lands where it did.
    engine_.scenes().waitForGatesOverFrames = !recorder_ && !options_.hidden;
}

// Takes things down in the reverse order of their dependence: ImGui's backends before its context,
// OpenGL objects before the OpenGL context, that context before the window. Each step tests its
// handle, so this also works when Open failed early.
WindowFrontEnd::~WindowFrontEnd() {
    Impl& m = *impl_;
    m.audio.reset();
    if (m.imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (m.imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (m.imgui) ImGui::DestroyContext(m.imgui);
    if (m.context) {
        if (m.fbo) glDeleteFramebuffers(1, &m.fbo);
        if (m.color) glDeleteRenderbuffers(1, &m.color);
        if (m.depth) glDeleteRenderbuffers(1, &m.depth);
        // The renderer and the icons would otherwise be destroyed with impl_, after the OpenGL
        // context has gone. They are ended here while the context is still alive, and a fresh
        // object is built in the same place so that the later destruction of impl_ finds a live
        // object and not one already destroyed.
        m.world.~WorldRenderer();
        new (&m.world) WorldRenderer();
        m.icons.~IconAtlas();
        new (&m.icons) IconAtlas();
        SDL_GL_DeleteContext(m.context);
    }
    if (m.window) SDL_DestroyWindow(m.window);
    // SDL counts the starts of each subsystem, so this gives back the one Open took and does not
    // stop video or events for another user in the same process.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Builds up in order of need: SDL, window, OpenGL context, world renderer, ImGui, pictures, sound.
// The first essential step that fails sets error and returns false, leaving the cleaning up to the
// destructor. Missing item icons or sound are only reported, and the game plays on without them.
bool WindowFrontEnd::Open(std::string& error) {
    Impl& m = *impl_;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return error = std::string("no display to open a window on (") + SDL_GetError() + ")", false;
#ifdef __EMSCRIPTEN__
    // WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    // SDL uses these attributes when it makes the window and the context, so they must be set
    // before SDL_CreateWindow. Version 3.3 core goes with the "#version 330 core" given to ImGui
    // further down.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
    m.window = SDL_CreateWindow("Castaway", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                options_.height, flags);
    if (!m.window) return error = std::string("the window did not open (") + SDL_GetError() + ")", false;
    m.context = SDL_GL_CreateContext(m.window);
    if (!m.context) return error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")", false;
    SDL_GL_MakeCurrent(m.window, m.context);
    // Vertical sync is asked for only when playing on the real clock; with --frames the swap
    // interval is left as it is. SDL returns 0 on success, so where the driver refuses, vsync
    // stays false and Run paces the frames itself.
    m.vsync = options_.frames < 0 && SDL_GL_SetSwapInterval(1) == 0;
    if (!m.world.Init(error)) return false;
    m.imgui = ImGui::CreateContext();
    // With no file name ImGui neither reads nor writes its settings file, so no window layout
    // carries over from one run to the next.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::StyleColorsDark();
    // Prepared for the requested height for now; Render prepares it again each frame with the
    // height it really draws at.
    m.style.Prepare(options_.height);
    // Fills the icon-to-category and icon-to-name tables before the icon atlas is built, since
    // Build is given m.pictures. Where two items share an icon, the later one's entry stays.
    // Without an item database both tables keep what they had.
    if (auto items = survival::ItemDatabase::Load(engine_, "items"))
        for (const auto& d : items->Items()) {
            m.pictures.categories[d->Icon] = d->Category;
            m.pictures.names[d->Icon] = d->Name;
        }
    // A driver that refuses the icons' shader leaves the items with their signs.
    if (std::string why; !m.icons.Build(engine_, m.pictures, why)) engine_.log.Warning("item icons: " + why);
    m.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(m.window, m.context);
#ifdef __EMSCRIPTEN__
    // The shader version has to suit the context asked for above: GLSL ES 3.00 belongs to OpenGL
    // ES 3.0.
    m.imguiGl = ImGui_ImplOpenGL3_Init("#version 300 es");
#else
    m.imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
#endif
    if (!m.imguiSdl || !m.imguiGl) return error = "the interface could not start on this OpenGL", false;
    m.world.showTriggers = options_.showTriggers;
    if (!options_.mute) {
        // A failure to open sound leaves m.audio null, which Frame tests before each use, so the
        // game runs silently instead of stopping.
        std::string quiet;
        m.audio = SynthAudio::Open(engine_, quiet);
        if (!m.audio) std::cerr << "castaway window: " << quiet << "\n";
    }
    // Starting values for anyone who asks before the first frame. Render replaces them with the
    // size of the drawable.
    width_ = options_.width;
    height_ = options_.height;
    return true;
}

const WorldRenderer& WindowFrontEnd::world() const { return impl_->world; }

// Does nothing without a recorder, so callers need not test for one. The words are those of one
// scenario command, such as "input", "key", "space", "down". Whoever changes engine input must
// record the same change, or a replay drifts away from the session.
void WindowFrontEnd::Record(const std::vector<std::string>& words) {
    if (recorder_) recorder_->Command(words);
}

// Puts events into SDL's queue instead of calling the handlers, so an injected press takes the
// same path as a real one at the next HandleEvents. The motion comes first, to place the pointer
// before the button changes. Fractions of a pixel are cut off: 10.9 becomes 10.
void WindowFrontEnd::InjectPress(float x, float y, bool down) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(impl_->window);
    e.motion.x = static_cast<int>(x);
    e.motion.y = static_cast<int>(y);
    SDL_PushEvent(&e);
    SDL_Event b{};
    b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    b.button.windowID = e.motion.windowID;
    b.button.button = SDL_BUTTON_LEFT;
    b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    b.button.clicks = 1;
    b.button.x = e.motion.x;
    b.button.y = e.motion.y;
    SDL_PushEvent(&b);
}

// Moves by an offset from the last known pointer position, which changes only when HandleEvents
// runs. Two calls of 10 from x = 100 before the same frame both report x = 110, yet their relative
// parts still add up to 20 for a locked cursor. An offset smaller than one pixel is cut to zero.
void WindowFrontEnd::InjectMotion(float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(impl_->window);
    e.motion.x = static_cast<int>(mouseX_ + dx);
    e.motion.y = static_cast<int>(mouseY_ + dy);
    e.motion.xrel = static_cast<int>(dx);
    e.motion.yrel = static_cast<int>(dy);
    SDL_PushEvent(&e);
}

// Takes SDL's key name, such as "Space". The event's repeat field stays 0 from the initialisation,
// otherwise HandleEvents would drop the press as a repeat.
void WindowFrontEnd::InjectKey(const std::string& sdlKeyName, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(impl_->window);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(sdlKeyName.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

void WindowFrontEnd::ToggleInventory() {
    auto* gui = survival::GuiController::Find(engine_);
    if (!gui || !gui->isOnAndEnabled()) return;
    gui->ToggleInventory();
    Record({"call", gui->object().Path(), "GuiController", "ToggleInventory"});
}

// Empties SDL's queue once per frame, before the engine steps. ImGui is shown each event first;
// then the switch updates the pointer and button state and passes keys to the game. Mouse buttons
// reach the game from here only while the cursor is locked.
void WindowFrontEnd::HandleEvents() {
    auto& input = engine::Input::Of(engine_);
    // A button let go in the last frame is released now, so a click spans at least one frame.
    if (clickedWorld_ && !mouseDown_[0]) {
        clickedWorld_ = false;
        input.SetKey("mouse 0", false);
        Record({"input", "key", "mouse 0", "up"});
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        ImGui_ImplSDL2_ProcessEvent(&e);
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // Losing the focus lets go of what is held, so no key stays down while another
                    // window has the keyboard. It is recorded too, so a replay lets go at the same
                    // moment.
                    input.ReleaseAll();
                    Record({"input", "release"});
                }
                break;
            case SDL_MOUSEMOTION:
                mouseX_ = static_cast<float>(e.motion.x);
                mouseY_ = static_cast<float>(e.motion.y);
                // Several motion events can arrive in one frame, so their relative parts are
                // summed here and FeedMouse hands them over once. With a free cursor only the
                // position counts.
                if (locked_) {
                    lookDx_ += static_cast<float>(e.motion.xrel);
                    lookDy_ += static_cast<float>(e.motion.yrel);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // SDL numbers the buttons 1 left, 2 middle, 3 right; the game's keys are "mouse 0"
                // for left and "mouse 1" for right. The middle button and any further ones share
                // index 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                mouseDown_[b] = down;
                mouseX_ = static_cast<float>(e.button.x);
                mouseY_ = static_cast<float>(e.button.y);
                // A left release is not sent from here: clickedWorld_ stays set and the start of
                // the next HandleEvents sends it. If press and release both arrive in one frame,
                // the engine still sees "mouse 0" down for a whole step. The other buttons are
                // sent as they come.
                if (locked_) {
                    std::string key = "mouse " + std::to_string(b);
                    if (b == 0 && down) clickedWorld_ = true;
                    if (b != 0 || down) {
                        input.SetKey(key, down);
                        Record({"input", "key", key, down ? "down" : "up"});
                    }
                } else if (down && b == 0 && paused_ && !ImGui::GetIO().WantCaptureMouse) {
                    paused_ = false;  // a click in the world takes the cursor back
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system repeats a held key; those repeats are dropped, so holding Tab toggles
                // the inventory once and a recording gets one line for the press.
                if (e.key.repeat) break;
                bool down = e.type == SDL_KEYDOWN;
                std::string name = KeyName(e.key.keysym.sym);
                // Keys the game has no name for are left out, so a recording always replays.
                if (!engine::Input::IsKeyName(name)) break;
                input.SetKey(name, down);
                Record({"input", "key", name, down ? "down" : "up"});
                // The toggle is made from here, so ToggleInventory records its own call in
                // addition to the key line written just above.
                if (down && (name == "tab" || name == "i")) ToggleInventory();
                // paused_ only frees the cursor, through UpdateCursor. Frame steps the engine
                // whatever its value, so the game runs on.
                if (down && name == "escape") paused_ = !paused_;
                break;
            }
            default:
                break;
        }
    }
}

// Gives the game the frame's summed pointer movement as two axis deltas, after HandleEvents has
// collected it and before the engine steps. Screen y grows downwards and the look axis upwards,
// hence the minus: 20 pixels right and 10 down give 3 and -1.5.
void WindowFrontEnd::FeedMouse() {
    if (lookDx_ == 0 && lookDy_ == 0) return;
    float dx = lookDx_ * kLookPerPixel, dy = -lookDy_ * kLookPerPixel;
    // Cleared before the lock is tested, so movement left over from a locked spell is not kept and
    // applied when the cursor is locked again.
    lookDx_ = lookDy_ = 0;
    if (!locked_) return;
    auto& input = engine::Input::Of(engine_);
    input.AddAxisDelta("Mouse X", dx);
    input.AddAxisDelta("Mouse Y", dy);
    Record({"input", "mouse", SessionRecorder::Number(dx), SessionRecorder::Number(dy)});
}

// Locked while the player looks around; free while a menu or panel wants the pointer, after
// Escape, in touch mode, or when the game asks for it.
void WindowFrontEnd::UpdateCursor() {
    auto& input = engine::Input::Of(engine_);
    engine::Object* player = engine_.FindTagged("Player");
    bool looks = player && player->Get<survival::LookController>();
    // Touch mode rules out locking altogether. Otherwise a request from the game locks the cursor
    // even while paused_ is set or a panel wants the pointer, since those two only hold back the
    // lock for looking around.
    bool lock = !options_.touch && ((looks && !panels_->wantsPointer() && !paused_) ||
                                    input.lockState == engine::CursorLockMode::Locked);
    if (lock == locked_) return;
    locked_ = lock;
    // Movement gathered under the old mode is thrown away, so the view does not jump when the mode
    // changes.
    lookDx_ = lookDy_ = 0;
    if (!options_.hidden) SDL_SetRelativeMouseMode(lock ? SDL_TRUE : SDL_FALSE);
    // If the left button is still held when the cursor comes free, the press ends now. Without
    // this the game would keep "mouse 0" down while the player works in a menu.
    if (!lock && clickedWorld_) {
        clickedWorld_ = false;
        input.SetKey("mouse 0", false);
        Record({"input", "key", "mouse 0", "up"});
    }
}

// The navigation overlay's arrows: over the target when it lies ahead, at the screen's edge
// pointing round towards it when it does not, each with its label and distance.
void WindowFrontEnd::DrawMarkers() {
    engine::Camera* camera = engine::Camera::World(engine_);
    if (!camera) return;
    UiStyle& style = impl_->style;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_), em = style.em();
    // Half the horizontal field of view in radians. Dividing by 360 instead of 180 halves the
    // camera's vertical angle; the aspect ratio then widens its tangent. At 60 degrees and 16:9
    // this gives tan 30° x 1.778 = 1.026, about 45.7 degrees.
    const float halfAcross = std::atan(std::tan(camera->fieldOfView * 3.14159265f / 360.0f) * camera->aspect);
    // Counts the arrows standing at the screen's edges, over all overlays, so that each one goes a
    // row below the last.
    int n = 0;
    // Arrows at the left edge stand clear of the panels down the left-hand side.
    auto leftEdge = [&](float y) {
        float x = 0;
        // Finds the furthest right edge among the HUD panels whose height, widened by one em above
        // and below, covers y; 0 when there is none. It relies on the rectangles of the current
        // frame, so Render draws the panels before the overlay.
        for (const auto& [path, entry] : panels_->panels())
            if (entry.second == PanelRole::Hud && y >= entry.first.y - em &&
                y <= entry.first.y + entry.first.h + em)
                x = std::max(x, entry.first.x + entry.first.w);
        return x;
    };
    for (survival::NavigationOverlay* overlay : engine_.FindAllOfType<survival::NavigationOverlay>()) {
        if (!overlay->Visible()) continue;
        float alpha = 1;
        if (auto* g = overlay->object().Get<engine::CanvasGroup>(); g && g->enabled()) alpha = g->alpha;
        // The clamp keeps the alpha within one byte. IM_COL32 shifts its parts into place without
        // masking them, so a larger number would spill out of its field.
        const auto a = static_cast<int>(255 * std::clamp(alpha, 0.0f, 1.0f));
        for (const auto& arrow : overlay->Arrows()) {
            const float bearing = arrow.bearing * 3.14159265f / 180.0f;
            // The 5 percent margin sends a target to the edge style shortly before it would leave
            // the picture: with a half angle of 45.7 degrees, the change comes at about 43.
            const bool ahead = std::abs(bearing) < halfAcross * 0.95f;
            const float r = em * 0.7f;
            const float y = ahead ? h * 0.2f : h * 0.42f + static_cast<float>(n++) * em * 2.6f;
            // Ahead, the ratio of tangents places the arrow where perspective puts the target. On
            // a screen 1280 wide at 60 degrees and 16:9, a bearing of 30 degrees gives 0.5625 of
            // the half width, so x = 640 + 360 = 1000. Otherwise the sign of the bearing picks the
            // right or the left edge.
            float x = ahead ? w * 0.5f + std::tan(bearing) / std::tan(halfAcross) * w * 0.5f
                            : (bearing > 0 ? w - r * 2 : leftEdge(y) + r * 2);
            const ImU32 colour = IM_COL32(255, 196, 70, a);
            char text[160];
            std::snprintf(text, sizeof text, "%s  %.0f m", arrow.label.c_str(), arrow.distance);
            const ImVec2 size = ImGui::CalcTextSize(text);
            if (ahead) {
                list->AddCircleFilled({x, y - r}, r * 0.9f, IM_COL32(22, 30, 38, a * 3 / 4), 20);
                list->AddTriangleFilled({x - r * 0.5f, y - r * 1.3f}, {x + r * 0.5f, y - r * 1.3f},
                                        {x, y - r * 0.4f}, colour);
            } else {
                // The sign of the side, +1 for right and -1 for left. It turns the arrowhead
                // outwards, and below it moves the label's centre inwards by half the text's width
                // plus room for the disc.
                const float d = bearing > 0 ? 1.0f : -1.0f;
                list->AddCircleFilled({x, y}, r * 1.1f, IM_COL32(22, 30, 38, a * 3 / 4), 20);
                list->AddTriangleFilled({x - r * 0.5f * d, y - r * 0.7f}, {x - r * 0.5f * d, y + r * 0.7f},
                                        {x + r * 0.7f * d, y}, colour);
                x -= (size.x * 0.5f + r * 1.6f) * d;
            }
            const float tx = std::clamp(x - size.x / 2, 4.0f, w - size.x - 4);
            const float ty = ahead ? y + r * 0.2f : y - size.y * 0.5f;
            UiStyle::Card(list, {tx - em * 0.3f, ty - em * 0.1f},
                          {tx + size.x + em * 0.3f, ty + size.y + em * 0.1f}, em * 0.4f,
                          IM_COL32(22, 30, 38, a * 3 / 5));
            style.Label(list, {tx, ty}, IM_COL32(255, 255, 255, a), text);
        }
    }
}

// The player's four vitals, each a sign and a bar, in a card in the top left corner; returns
// the card's bottom edge.
float WindowFrontEnd::DrawVitals(engine::Object& player) {
    // Without this component no card is drawn, and the 0 returned lets Render start the left
    // column of panels near the top.
    auto* hub = player.Get<PlayerEventHandler>();
    if (!hub) return 0;
    struct Bar {
        float value;
        ImU32 colour;
    };
    // The row number is also the index given to PictureBook::DrawVital, so changing the order here
    // changes which sign stands beside which bar.
    const Bar bars[] = {{hub->Health.Get(), IM_COL32(214, 70, 56, 240)},
                        {hub->Thirst.Get(), IM_COL32(70, 150, 230, 240)},
                        {hub->Hunger.Get(), IM_COL32(236, 150, 60, 240)},
                        {hub->Stamina.Get(), IM_COL32(236, 214, 80, 240)}};
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const float em = impl_->style.em(), m = em * 0.6f;
    const float icon = em * 1.1f, barW = em * 6.5f, barH = em * 0.5f, row = em * 1.35f;
    // Height is the padding twice plus four rows, less the gap after the last row. With em = 20
    // the margin is 12, a sign 22, a bar 130 and a row 27 pixels, so the card's lower right corner
    // lies at x = 12 + 24 + 22 + 8 + 130 = 196 and y = 12 + 20 + 108 - 5 = 135.
    const ImVec2 a{m, m},
        b{m + em * 0.6f * 2 + icon + em * 0.4f + barW, m + em * 0.5f * 2 + row * 4 - (row - icon)};
    UiStyle::Card(list, a, b, em * 0.6f);
    float y = a.y + em * 0.5f;
    for (int i = 0; i < 4; ++i) {
        const Bar& bar = bars[i];
        const float x = a.x + em * 0.6f;
        PictureBook::DrawVital(list, i, {x, y}, {x + icon, y + icon});
        const float bx = x + icon + em * 0.4f, by = y + (icon - barH) * 0.5f;
        // The vitals are read on a scale of 0 to 100; values outside it draw as an empty or a full
        // bar.
        const float fill = std::clamp(bar.value / 100.0f, 0.0f, 1.0f);
        list->AddRectFilled({bx, by}, {bx + barW, by + barH}, IM_COL32(0, 0, 0, 140), barH * 0.5f);
        // An empty vital draws no bar, but the smallest amount left gets at least the bar's height
        // in width, so its rounded ends keep their shape. With em = 20, a value of 3 would be 3.9
        // pixels wide and is drawn 10 wide.
        if (fill > 0)
            list->AddRectFilled({bx, by}, {bx + std::max(barH, barW * fill), by + barH}, bar.colour,
                                barH * 0.5f);
        y += row;
    }
    return b.y;
}

// The red of a hit at the screen's edges, fading as the game's fader fades it, and an arrow
// by the edge pointing towards where the hit came from.
void WindowFrontEnd::DrawDamage() {
    auto* damage = engine_.FindOfType<DamageGUI>();
    if (!damage) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    if (survival::ImageFader* fader = damage->m_BloodScreenFader.get())
        if (auto* img = fader->object().Get<engine::Image>(); img && img->color.a > 0.01f) {
            const auto a = static_cast<int>(230 * std::clamp(img->color.a, 0.0f, 1.0f));
            // The clear end is the same red with no alpha, so the gradient stays red as it fades;
            // a transparent black would darken it on the way.
            const ImU32 red = IM_COL32(150, 0, 0, a), clear = IM_COL32(150, 0, 0, 0);
            const float band = std::min(w, h) * 0.22f;
            // ImGui takes the corner colours clockwise from the upper left. The four bands overlap
            // in the corners, which therefore look redder than the sides.
            list->AddRectFilledMultiColor({0, 0}, {w, band}, red, red, clear, clear);
            list->AddRectFilledMultiColor({0, h - band}, {w, h}, clear, clear, red, red);
            list->AddRectFilledMultiColor({0, 0}, {band, h}, red, clear, clear, red);
            list->AddRectFilledMultiColor({w - band, 0}, {w, h}, clear, red, red, clear);
        }
    if (engine::Object* arrow = damage->m_IndicatorRT.get())
        if (auto* img = arrow->Get<engine::Image>(); img && img->color.a > 0.01f) {
            const auto a = static_cast<int>(255 * std::clamp(img->color.a, 0.0f, 1.0f));
            // The game's angle turns the arrow counter-clockwise; on screen, up is ahead.
            const float t = -damage->ArrowAngle() * 3.14159265f / 180.0f;
            // Screen y grows downwards, so an angle of 0 gives (0, -1), straight up. An ArrowAngle
            // of 90 becomes t = -90 degrees and gives (-1, 0), pointing left.
            const ImVec2 dir{std::sin(t), -std::cos(t)};
            // The arrow rides on a circle around the screen's middle, with a radius of 0.36 of the
            // shorter side so that it fits whatever the window's shape. s sets the triangle's
            // size.
            const float r = std::min(w, h) * 0.36f, s = impl_->style.em() * 1.1f;
            const ImVec2 c{w * 0.5f + dir.x * r, h * 0.5f + dir.y * r};
            const ImVec2 side{-dir.y, dir.x};
            list->AddTriangleFilled(
                {c.x + dir.x * s, c.y + dir.y * s},
                {c.x - dir.x * s * 0.6f + side.x * s, c.y - dir.y * s * 0.6f + side.y * s},
                {c.x - dir.x * s * 0.6f - side.x * s, c.y - dir.y * s * 0.6f - side.y * s},
                IM_COL32(230, 40, 30, a));
        }
}

// Draws the save notice before the early return, so it appears on menus and during cut scenes too.
// The markers, the hit marks, the centre dot and the name of what is looked at need a player and a
// camera, and no cut scene playing.
void WindowFrontEnd::DrawOverlay() {
    if (!notice_.empty()) {
        // Wrapped within the screen at every size, at the top where nothing of the game sits.
        ImDrawList* top = ImGui::GetForegroundDrawList();
        const float middle = static_cast<float>(width_) * 0.5f;
        const float wrap = std::min(static_cast<float>(width_) - 40.0f, 640.0f);
        ImVec2 size = ImGui::CalcTextSize(notice_.c_str(), nullptr, false, wrap);
        top->AddRectFilled({middle - size.x / 2 - 10, 16}, {middle + size.x / 2 + 10, 24 + size.y},
                           IM_COL32(90, 30, 20, 220), 6);
        top->AddText(ImGui::GetFont(), ImGui::GetFontSize(), {middle - size.x / 2, 20},
                     IM_COL32(255, 240, 220, 255), notice_.c_str(), nullptr, wrap);
    }
    engine::Object* player = engine_.FindTagged("Player");
    engine::Camera* camera = engine::Camera::World(engine_);
    if (!player || !camera || CutScenePlaying(engine_)) return;
    DrawMarkers();
    DrawDamage();
    UiStyle& style = impl_->style;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float cx = static_cast<float>(width_) * 0.5f, cy = static_cast<float>(height_) * 0.5f,
                em = style.em();
    // The centre dot is of use only while the middle of the screen does the aiming: with a locked
    // cursor, or in touch mode, where the cursor is never locked.
    if (locked_ || options_.touch) {
        const float r = em * 0.2f;
        list->AddCircleFilled({cx, cy}, r + 1.5f, IM_COL32(0, 0, 0, 120), 12);
        list->AddCircleFilled({cx, cy}, r, IM_COL32(255, 255, 255, 230), 12);
    }
    if (engine::Object* seen = CrosshairTarget(engine_)) {
        const std::string what = WhatItIs(*seen);
        if (!what.empty()) {
            ImVec2 size = ImGui::CalcTextSize(what.c_str());
            const float y = cy + em * 1.2f;
            UiStyle::Card(list, {cx - size.x / 2 - em * 0.5f, y - em * 0.2f},
                          {cx + size.x / 2 + em * 0.5f, y + size.y + em * 0.2f}, em * 0.5f);
            style.Label(list, {cx - size.x / 2, y}, UiStyle::kText, what);
        }
    }
}

const std::vector<std::string>& WindowFrontEnd::drawnTexts() const { return impl_->style.texts(); }
unsigned WindowFrontEnd::iconTexture() const { return impl_->icons.texture(); }
const std::map<int, std::string>& WindowFrontEnd::iconModels() const { return impl_->icons.models(); }

// The stick's place and size, worked out in one spot because DrawTouchControls draws and tests it
// while Render keeps the panels clear of it. At 1280x720 the radius is 100.8 and the centre
// (151.2, 568.8).
void WindowFrontEnd::TouchStick(float& x, float& y, float& radius) const {
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    radius = std::min(w, h) * 0.14f;
    x = radius * 1.5f;
    y = h - radius * 1.5f;
}

// At 1280x720 a button's side is 720 x 11 / 68, about 116 pixels.
float WindowFrontEnd::TouchButtonSide() const {
    // A phone held sideways is about 68 mm across its short side: the big buttons are 11 mm.
    return std::min(static_cast<float>(width_), static_cast<float>(height_)) * 11.0f / 68.0f;
}

// Draws the touch controls and reads them in the same pass, so it must run between ImGui's
// NewFrame and Render. touchButtons_ is rebuilt each time, and Render lays out the panels from it
// afterwards; it stays empty outside touch mode or without a player.
void WindowFrontEnd::DrawTouchControls() {
    touchButtons_.clear();
    // The stick and the big buttons move and use the player: none on the menus.
    if (!options_.touch || !engine_.FindTagged("Player")) return;
    auto& input = engine::Input::Of(engine_);
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    float cx = 0, cy = 0, radius = 0;
    TouchStick(cx, cy, radius);
    const ImVec2 centre{cx, cy};
    ImDrawList* list = ImGui::GetForegroundDrawList();
    touchButtons_["Move"] = {cx - radius, cy - radius, radius * 2, radius * 2};
    list->AddCircleFilled(centre, radius, IM_COL32(22, 30, 38, 90), 40);
    list->AddCircle(centre, radius, IM_COL32(255, 255, 255, 110), 40, 3);
    // The stick: a press inside the left circle holds the movement axes at its offset.
    float sx = 0, sy = 0;
    // Set while one of ImGui's windows has the pointer, including the button window made below, so
    // pressing Jump neither moves the stick nor turns the view.
    bool overUi = io.WantCaptureMouse;
    if (mouseDown_[0] && !overUi) {
        float dx = io.MousePos.x - centre.x, dy = io.MousePos.y - centre.y;
        // The pointer must come within 1.2 radii of the centre to take the stick (1.44 is 1.2
        // squared). Once taken, the stick stays held until the press ends, however far the finger
        // slides, and the offsets are clamped to -1 and 1.
        if (stickHeld_ || dx * dx + dy * dy < radius * radius * 1.44f) {
            stickHeld_ = true;
            sx = std::clamp(dx / radius, -1.0f, 1.0f);
            sy = std::clamp(-dy / radius, -1.0f, 1.0f);
        }
    } else {
        stickHeld_ = false;
    }
    list->AddCircleFilled({centre.x + sx * radius, centre.y - sy * radius}, radius * 0.38f,
                          IM_COL32(250, 244, 232, 170), 28);
    // Sent and recorded only when the value changes, so a steady stick does not add a line per
    // frame. Letting go makes sx 0, which differs from the held value and so brings the axis back
    // to rest.
    if (stickX_ != sx) {
        input.SetAxis("Horizontal", sx);
        Record({"input", "axis", "Horizontal", SessionRecorder::Number(sx)});
    }
    if (stickY_ != sy) {
        input.SetAxis("Vertical", sy);
        Record({"input", "axis", "Vertical", SessionRecorder::Number(sy)});
    }
    stickX_ = sx;
    stickY_ = sy;
    // The look area: a drag on the right half turns the view.
    if (mouseDown_[0] && !overUi && !stickHeld_ && io.MousePos.x > w * 0.5f) {
        // -1 means no drag is under way. The first frame of a touch only stores the position, so
        // the view does not jump to the finger; from the next frame on the difference counts, and
        // moving from x = 900 to 920 turns by 20 x 0.15 = 3.
        if (lookFromX_ >= 0) {
            float dx = (io.MousePos.x - lookFromX_) * kLookPerPixel,
                  dy = -(io.MousePos.y - lookFromY_) * kLookPerPixel;
            if (dx != 0 || dy != 0) {
                input.AddAxisDelta("Mouse X", dx);
                input.AddAxisDelta("Mouse Y", dy);
                Record({"input", "mouse", SessionRecorder::Number(dx), SessionRecorder::Number(dy)});
            }
        }
        lookFromX_ = io.MousePos.x;
        lookFromY_ = io.MousePos.y;
    } else {
        // Ends the drag, also when the pointer leaves the right half or meets a window, so the
        // next touch starts afresh.
        lookFromX_ = lookFromY_ = -1;
    }
    // The action buttons where the right thumb rests: Use the biggest in the corner, Jump to
    // its left, Interact above it, the bag above Jump.
    const float side = TouchButtonSide(), gap = side * 0.18f, big = side * 1.25f;
    // The Use button's upper left corner, measured back from the lower right of the screen. At
    // 1280x720 the gap is about 21 and the button about 146 wide, which puts it near (1113, 553).
    const float ux = w - gap - big, uy = h - gap - big;
    // The label is the drawn text, the ImGui id and the key in touchButtons_ all at once, so
    // labels must differ from each other and from "Move", which names the stick.
    struct Action {
        const char* label;
        const char* key;  // null: the bag
        ImVec2 at;
        float size;
    };
    const Action actions[] = {{"Use", "mouse 0", {ux, uy}, big},
                              {"Jump", "space", {ux - gap - side, uy + big - side}, side},
                              {"Interact", "e", {ux + big - side, uy - gap - side}, side},
                              {"Bag", nullptr, {ux - gap - side, uy + big - side * 2 - gap}, side}};
    // A window over the buttons alone, so presses elsewhere reach the stick and the look area.
    ImVec2 from{w, h};
    for (const Action& a : actions) from = {std::min(from.x, a.at.x), std::min(from.y, a.at.y)};
    ImGui::SetNextWindowPos(from);
    ImGui::SetNextWindowSize({w - from.x, h - from.y});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    ImGui::Begin("##touch", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                     ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing);
    UiStyle& style = impl_->style;
    for (const Action& a : actions) {
        ImGui::SetCursorScreenPos(a.at);
        // pressed is true for one frame, when the press is let go over the button; held is true
        // all the while it is down. The bag toggles on pressed, and the others follow held, so
        // Jump or Use can be kept down.
        const bool pressed = ImGui::InvisibleButton(a.label, {a.size, a.size});
        const bool held = ImGui::IsItemActive();
        const ImVec2 c{a.at.x + a.size * 0.5f, a.at.y + a.size * 0.5f};
        list->AddCircleFilled(c, a.size * 0.5f,
                              held ? IM_COL32(240, 160, 60, 200) : IM_COL32(22, 30, 38, 150), 40);
        list->AddCircle(c, a.size * 0.5f, IM_COL32(255, 255, 255, 120), 40, 3);
        const ImVec2 ts = ImGui::CalcTextSize(a.label);
        style.Label(list, {c.x - ts.x * 0.5f, c.y - ts.y * 0.5f}, UiStyle::kText, a.label);
        touchButtons_[a.label] = {a.at.x, a.at.y, a.size, a.size};
        if (!a.key) {
            if (pressed) ToggleInventory();
            continue;
        }
        // Compares with the engine's own state for the key, so only a change is sent and recorded.
        if (held != input.GetKey(a.key)) {
            input.SetKey(a.key, held);
            Record({"input", "key", a.key, held ? "down" : "up"});
        }
    }
    ImGui::End();
    ImGui::PopStyleVar();
}

// Draws into the front end's own framebuffer instead of the window's. That way a hidden window
// yields the same picture, and ReadPixels can still read the frame after the swap, when the
// window's back buffer is no longer defined.
void WindowFrontEnd::Render() {
    Impl& m = *impl_;
    SDL_GL_GetDrawableSize(m.window, &width_, &height_);
    // Runs on the first frame, when the stored size is 0x0, and after each resize. The names are
    // generated once; their storage is allocated again at the new size.
    if (width_ != m.fboW || height_ != m.fboH) {
        if (!m.fbo) {
            glGenFramebuffers(1, &m.fbo);
            glGenRenderbuffers(1, &m.color);
            glGenRenderbuffers(1, &m.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, m.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
        glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
        glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m.depth);
        m.fboW = width_;
        m.fboH = height_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    m.world.Draw(engine_, width_, height_);

    m.style.Prepare(height_);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The pointer as the events said, whether or not the desktop gave the window focus.
    ImGuiIO& io = ImGui::GetIO();
    // ImGui's coordinates become pixels of the framebuffer, one to one. This overrides what the
    // SDL backend has just filled in, so it must come after that call and before ImGui::NewFrame
    // reads it.
    io.DisplaySize = ImVec2(static_cast<float>(width_), static_cast<float>(height_));
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (locked_) {
        // -FLT_MAX is ImGui's way of saying there is no pointer. With the buttons cleared too, a
        // locked cursor can neither hover over nor press a widget, and clicks belong to the game
        // alone.
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        for (bool& d : io.MouseDown) d = false;
    } else {
        io.MousePos = ImVec2(mouseX_, mouseY_);
        for (int i = 0; i < 3; ++i) io.MouseDown[i] = mouseDown_[i];
    }
    m.style.BeginFrame();
    m.style.Apply(width_, height_);
    ImGui::NewFrame();
    // The vitals first: the left column of panels starts under them.
    float leftTop = 0;
    engine::Object* player = engine_.FindTagged("Player");
    const bool cutScene = CutScenePlaying(engine_);
    if (player && engine::Camera::World(engine_) && !cutScene)
        leftTop = DrawVitals(*player) + m.style.em() * 0.4f;
    // Comes before the panels, because the bounds passed to them are taken from touchButtons_.
    DrawTouchControls();
    float stickX = 0, stickY = 0, stickR = 0;
    TouchStick(stickX, stickY, stickR);
    // The HUD's buttons down the right-hand side end above the touch mode's action buttons.
    float actionsTop = 0, actionsLeft = 0;
    // Finds the top and left edges of the group of action buttons. 0 stands for "none yet" and
    // stays so outside touch mode, where the map is empty.
    for (const auto& [label, rect] : touchButtons_)
        if (label != "Move") {
            actionsTop = actionsTop > 0 ? std::min(actionsTop, rect.y) : rect.y;
            actionsLeft = actionsLeft > 0 ? std::min(actionsLeft, rect.x) : rect.x;
        }
    const bool sticks = touchButtons_.count("Move") > 0;
    // A touch button stands for 11 mm on a phone, so 9/11 of it gives the panels 9 mm, about 95
    // pixels at 1280x720. Outside touch mode the touch arguments are 0.
    panels_->Draw(width_, height_, leftTop, cutScene, options_.touch ? TouchButtonSide() * 9.0f / 11.0f : 0,
                  options_.touch ? stickY - stickR * 1.1f : 0, actionsTop, sticks ? stickX + stickR : 0,
                  actionsLeft);
    // After the panels, since the markers look up the rectangles that were just drawn.
    DrawOverlay();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

    if (!options_.hidden) {
        // Copies the finished picture to the window, whose framebuffer is number 0. Source and
        // target have the same size, so GL_NEAREST copies pixel for pixel.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(m.window);
    } else {
        glFinish();  // a hidden window's picture is complete when the frame ends, as a shown one is
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
}

// One turn of the game: input, engine step, recording, sound, drawing, cursor. Input comes before
// the step so that it counts in the same frame; the cursor comes last, when the panels have been
// drawn and can say whether they want the pointer.
void WindowFrontEnd::Frame(float seconds) {
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    HandleEvents();
    FeedMouse();
    auto gameStart = Clock::now();
    engine_.Step(seconds);
    auto gameEnd = Clock::now();
    if (std::string said = saving_.Check(engine_.prefs()); !said.empty()) {
        notice_ = std::move(said);
        // Measured in unscaled time, so a slowed or halted game clock does not keep the notice on
        // the screen.
        noticeUntil_ = engine_.time.unscaledTime + kNoticeSeconds;
    } else if (!notice_.empty() && engine_.time.unscaledTime >= noticeUntil_) {
        notice_.clear();
    }
    // Closes the frame in the recording after the input lines it used. The touch controls record
    // theirs later, during Render, and the engine uses those at its next step, so they rightly
    // fall into the next frame.
    if (recorder_) recorder_->Frame(seconds);
    if (impl_->audio) impl_->audio->Update();
    // Widgets take their clicks while they are drawn, so the count is read before Render and
    // compared after it; any change plays one sound.
    long presses = panels_->presses();
    Render();
    if (impl_->audio && panels_->presses() != presses) impl_->audio->Blip();
    UpdateCursor();
    if (engine_.app.quitRequested()) quit_ = true;
    // lastGame_ covers the engine's step alone. lastTotal_ covers the whole frame, including any
    // wait for the display inside the buffer swap.
    lastGame_ = std::chrono::duration<double>(gameEnd - gameStart).count();
    lastTotal_ = std::chrono::duration<double>(Clock::now() - start).count();
}

namespace {
// The real clock's seconds since `last`, kept within reason after a stall so physics does not
// run away.
float RealFrameSeconds(std::chrono::steady_clock::time_point& last) {
    auto now = std::chrono::steady_clock::now();
    // A stall of 3 seconds counts as 0.1, so the game falls behind the clock instead of taking one
    // huge step. Frames closer together than 1/240 s count as 1/240.
    float dt = std::clamp(std::chrono::duration<float>(now - last).count(), 1.0f / 240.0f, 0.1f);
    last = now;
    return dt;
}
}  // namespace

void WindowFrontEnd::Run() {
    using Clock = std::chrono::steady_clock;
#ifdef __EMSCRIPTEN__
    // A page never blocks its thread: the browser calls each frame at its display's refresh,
    // and this call does not return (what the caller holds stays alive with the page).
    static WindowFrontEnd* self = nullptr;
    // Static because Emscripten takes a plain function pointer: a lambda converts to one only if
    // it captures nothing, so it has to find its state here.
    static Clock::time_point lastFrame;
    self = this;
    lastFrame = Clock::now();
    // A rate of 0 leaves the timing to the browser, and the final true makes the call abandon the
    // caller's stack, so the desktop loop below is not reached on a page.
    emscripten_set_main_loop([] { self->Frame(RealFrameSeconds(lastFrame)); }, 0, true);
#endif
    auto last = Clock::now();
    while (!quit_) {
        auto start = Clock::now();
        Frame(RealFrameSeconds(last));
        // Without vertical sync nothing else holds the loop back, so it sleeps for what is left of
        // 1/60 s: after a frame of 5 ms, about 11.7 ms.
        if (!impl_->vsync) {
            auto spent = Clock::now() - start;
            auto frame = std::chrono::microseconds(16667);
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
    }
}

// Copies the last drawn frame out as RGBA, top row first, at the size it was drawn. Returns false
// and leaves the arguments alone when no frame has been drawn. The OpenGL context must be current.
bool WindowFrontEnd::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!impl_->fbo) return false;
    width = impl_->fboW;
    height = impl_->fboH;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // OpenGL hands the rows over from the bottom up, while pictures start at the top. At a height
    // of 720, output row 0 is taken from raw row 719.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)),
                    row, rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    // The picture is opaque whatever the interface's blending left in the alpha channel.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Saves the last drawn frame, interface included. The final argument to stb is the length of a row
// in bytes, four for each pixel.
bool WindowFrontEnd::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadPixels(rgba, w, h)) return error = "nothing has been drawn yet", false;
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4))
        return error = "cannot write " + path, false;
    return true;
}

int RunWindowCommand(const FrontEndArgs& args, std::ostream& out, std::ostream& err) {
    return RunWindow(args, out, err, {});
}

// Runs a whole session and returns the exit code: 2 for bad options, 0 for help or a good run, 1
// when something could not start or be written or when a scenario line failed. opened, if given,
// is called once the window is open and before any scenario line or frame.
int RunWindow(const FrontEndArgs& args, std::ostream& out, std::ostream& err,
              const std::function<void(WindowFrontEnd&)>& opened) {
    WindowOptions options;
    std::string message;
    bool help = false;
    if (!ParseWindowOptions(args.args, options, message, help)) {
        err << message << "\n" << kWindowUsage;
        return 2;
    }
    if (help) {
        out << kWindowUsage;
        return 0;
    }
    // A scenario starts from an empty store, as `castaway script` does, unless --store names one.
    std::unique_ptr<engine::PrefStore> openedStore =
        !options.scenario.empty() && !args.storeChosen ? engine::PrefStore::InMemory() : args.openStore();
    if (!openedStore) return 1;
    // What the session runs on, in one piece: a page's main loop outlives this call (the browser
    // calls its frames after the call has gone), so there it is kept on the heap for good.
    struct Session {
        // The order of the members matters, as they are destroyed from last to first: the front
        // end goes before the recorder and the game it uses, the game before the flush, and the
        // flush before the store it writes.
        std::unique_ptr<engine::PrefStore> store;
        // Whatever way the session ends, what it stored reaches the file.
        struct FlushAtEnd {
            engine::PrefStore& store;
            ~FlushAtEnd() { store.Flush(); }
        } flushAtEnd;
        Game game;
        castaway_system::DesktopUrlOpener opener;
        ScenarioRunner runner;
        SessionRecorder recorder;
        std::unique_ptr<WindowFrontEnd> front;
        // flushAtEnd and game refer to the member store, not to the parameter s, which has been
        // emptied by the move. The member is declared first and so is ready by then.
        Session(std::unique_ptr<engine::PrefStore> s, const std::filesystem::path& content, std::ostream& out)
            : store(std::move(s)), flushAtEnd{*store}, game(content, *store), runner(game.engine(), out) {}
    };
    auto session = std::make_unique<Session>(std::move(openedStore), args.content, out);
    Game& game = session->game;
    engine::Engine& e = game.engine();
    if (args.verbose) e.log.KeepSink(engine::StderrSink());
    e.app.opener = &session->opener;
    ScenarioRunner& runner = session->runner;
    SessionRecorder& recorder = session->recorder;
    if (!options.record.empty()) {
        std::string why;
        // Never over the store, nor over the scenario being played.
        std::vector<std::filesystem::path> keep = SessionRecorder::StoreFiles(session->store->Location());
        if (!options.scenario.empty()) keep.emplace_back(options.scenario);
        if (!recorder.Open(options.record, why, keep)) return err << "castaway window: " << why << "\n", 1;
    }
    // Null unless a file is being recorded. The front end's constructor reads it to decide how
    // scene loading waits, so the recorder must be opened before the front end is made.
    SessionRecorder* rec = recorder.isOpen() ? &recorder : nullptr;
    // Only a plain session boots the game here; with a scenario, its lines drive the engine
    // instead. Begin comes before Boot and names the scene with build index 0.
    if (options.scenario.empty()) {
        if (rec) recorder.Begin(e, e.scenes().NameOfBuildIndex(0));
        if (!game.Boot()) {
            err << "castaway: the game could not start:\n";
            for (auto& l : e.log.Captured()) err << "  " << l.text << "\n";
            return 1;
        }
    }
    session->front = std::make_unique<WindowFrontEnd>(e, options, rec);
    WindowFrontEnd& front = *session->front;
    std::string why;
    if (!front.Open(why)) {
        err << "castaway window: " << why << "\n";
        return 1;
    }
    if (opened) opened(front);
    int failures = 0;
    if (!options.scenario.empty()) {
        std::ifstream in(options.scenario);
        if (!in) return err << "castaway window: cannot read " << options.scenario << "\n", 1;
        if (rec) recorder.Begin(e, "");
        std::string line;
        int n = 0;
        // A failing line is counted and the rest still run; only a request to quit ends the
        // reading early. Each line is copied into the recording as it stands, after it has run, so
        // the new file contains the scenario and then what the player did.
        while (std::getline(in, line) && !runner.quitRequested()) {
            if (!runner.RunLine(line, options.scenario, ++n)) ++failures;
            if (rec) recorder.Line(line);
        }
    }
    if (options.frames >= 0) {
        // Each frame is given the same fixed step, not the time that really passed, so the amount
        // of play does not depend on the machine's speed. A request to quit can end the run before
        // the count is reached.
        for (int i = 0; i < options.frames && !front.quitRequested(); ++i)
            front.Frame(ScenarioRunner::kFrame);
    } else {
#ifdef __EMSCRIPTEN__
        (void)session.release();
#endif
        front.Run();
    }
    if (!options.screenshot.empty()) {
        // A run of no frames still shows its state.
        if (options.frames == 0) front.Frame(ScenarioRunner::kFrame);
        if (!front.SaveScreenshot(options.screenshot, why))
            return err << "castaway window: " << why << "\n", 1;
        out << "screenshot " << options.screenshot << " (" << front.width() << "x" << front.height() << ")\n";
    }
    recorder.Close();
    // Failed scenario lines show only here, in the exit code, so the frames and the screenshot
    // asked for are still made.
    return failures == 0 ? 0 : 1;
}

}  // namespace castaway::window
