#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/SavingNotice.h"
#include "app/window/WidgetPanels.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {
class SessionRecorder;
}

namespace castaway::window {

class WorldRenderer;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    int frames = -1;         // draw this many frames of 1/60 s, then stop (-1: play on the real clock)
    std::string screenshot;  // a PNG of the last frame
    std::string scenario;    // scenario commands run before the frames
    std::string record;      // write the session as a scenario file
    bool touch = false;      // on-screen stick, look area and action buttons
    bool mute = false;
    bool hidden = false;  // no window on the desktop (tests, screenshots)
    bool showTriggers = false;
};

// Reads the words after `castaway window`; false with the reason (or the help text) in `message`.
bool ParseWindowOptions(const std::vector<std::string>& args, WindowOptions& options, std::string& message,
                        bool& help);
extern const char* const kWindowUsage;

// One desktop window over one engine: SDL2 events into the engine's input, the engine's frame,
// the world drawn from the camera tagged "WorldCamera", the widget tree through Dear ImGui, a
// crosshair and what the player looks at. The picture is drawn off screen first, so it can be
// read back whether or not the window shows.
class WindowFrontEnd {
public:
    WindowFrontEnd(engine::Engine& engine, WindowOptions options, SessionRecorder* recorder = nullptr);
    ~WindowFrontEnd();
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    // Opens the window and the OpenGL 3.3 core context; false with the reason.
    bool Open(std::string& error);
    // One frame: events, `seconds` of game, the picture.
    void Frame(float seconds);
    // Plays on the real clock until the window closes or the game quits.
    void Run();
    bool quitRequested() const { return quit_; }

    // The last picture, rows from the top, 4 bytes a pixel.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    bool SaveScreenshot(const std::string& path, std::string& error) const;

    // The left button going down (or up) at a point of the window, as the desktop sends it.
    // A click is a press in one frame and a release in a later one.
    void InjectPress(float x, float y, bool down);
    void InjectKey(const std::string& sdlKeyName, bool down);
    // The mouse moved by (dx, dy) pixels.
    void InjectMotion(float dx, float dy);

    const WidgetPanels& panels() const { return *panels_; }
    engine::Engine& engine() { return engine_; }
    // Touch mode's stick: its centre and radius in pixels.
    void TouchStick(float& x, float& y, float& radius) const;
    // Touch mode's stick ("Move") and action buttons of the last frame by their words, and the
    // side of one button.
    const std::map<std::string, WidgetRect>& touchButtons() const { return touchButtons_; }
    float TouchButtonSide() const;
    // The texture the item icons are drawn from, and the model each icon was drawn from.
    unsigned iconTexture() const;
    const std::map<int, std::string>& iconModels() const;
    // The texts the interface put on screen in the last frame.
    const std::vector<std::string>& drawnTexts() const;
    bool cursorLocked() const { return locked_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Seconds of the last frame spent in the game's own step, and in all.
    double lastGameSeconds() const { return lastGame_; }
    double lastFrameSeconds() const { return lastTotal_; }
    // The notice on screen now (saving stopped or resumed), empty when none is.
    const std::string& notice() const { return notice_; }
    // The world's renderer, for what its last picture cost.
    const WorldRenderer& world() const;

private:
    struct Impl;
    void HandleEvents();
    void FeedMouse();
    void UpdateCursor();
    void DrawOverlay();
    void DrawMarkers();
    float DrawVitals(engine::Object& player);
    void DrawDamage();
    void DrawTouchControls();
    void ToggleInventory();
    void Render();
    void Record(const std::vector<std::string>& words);

    engine::Engine& engine_;
    WindowOptions options_;
    SessionRecorder* recorder_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<WidgetPanels> panels_;
    int width_ = 0, height_ = 0;
    bool quit_ = false;
    bool locked_ = false;
    bool paused_ = false;  // Escape frees the cursor until the next click in the world
    float mouseX_ = -1, mouseY_ = -1;
    bool mouseDown_[3] = {false, false, false};
    bool clickedWorld_ = false;
    float lookDx_ = 0, lookDy_ = 0;
    double lastGame_ = 0, lastTotal_ = 0;
    // Touch mode: the stick's finger and where the look area's finger was.
    bool stickHeld_ = false;
    float stickX_ = 0, stickY_ = 0;
    float lookFromX_ = -1, lookFromY_ = -1;
    // Saving stopped or resumed: said once, on screen for a few seconds of play.
    SavingNotice saving_;
    std::string notice_;
    double noticeUntil_ = 0;
    std::map<std::string, WidgetRect> touchButtons_;
};

// `castaway window [options]`: the game in a desktop window.
int RunWindowCommand(const FrontEndArgs& args, std::ostream& out, std::ostream& err);
// The same, telling `opened` the window once it is open (the browser page's tests look into it).
int RunWindow(const FrontEndArgs& args, std::ostream& out, std::ostream& err,
              const std::function<void(WindowFrontEnd&)>& opened);

}  // namespace castaway::window
