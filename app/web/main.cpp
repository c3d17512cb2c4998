// The browser page's program: the desktop window's front-end on a canvas, the content from the
// page's data file, the store in the browser's persistent storage.
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/window/WindowFrontEnd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/system/SyncedPrefStore.h"

namespace {

// The page's script mounted the browser's storage at /persist and filled it before main (see
// storage.js); a flush copies it back. One copy runs at a time, and a flush during one asks for
// another when it ends, so the last flushed state always reaches the storage.
EM_JS(void, CopyToBrowserStorage, (), {
    if (Module.storageBusy) {
        Module.storageAgain = true;
        return;
    }
    Module.storageBusy = true;
    FS.syncfs(
        false, function(error) {
            Module.storageBusy = false;
            if (error) console.error('castaway: the browser did not keep the saved game', error);
            if (Module.onSaved) Module.onSaved(!error);
            if (Module.storageAgain) {
                Module.storageAgain = false;
                _castaway_copy_to_storage();
            }
        });
});

castaway::window::WindowFrontEnd* page = nullptr;
std::string answer;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void castaway_copy_to_storage() { CopyToBrowserStorage(); }

// What the page's tests read, as a player sees it: where a widget was drawn (x y w h in the
// canvas's pixels, empty when it was not), the active scene, a stored value (empty when absent).
EMSCRIPTEN_KEEPALIVE const char* castaway_widget_rect(const char* path) {
    answer.clear();
    if (!page) return answer.c_str();
    auto it = page->panels().drawn().find(path);
    if (it == page->panels().drawn().end()) return answer.c_str();
    const auto& r = it->second;
    answer = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.w) + " " +
             std::to_string(r.h);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* castaway_scene() {
    answer = page ? page->engine().scenes().activeScene().name : "";
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* castaway_pref(const char* key) {
    answer.clear();
    if (page)
        if (auto value = page->engine().prefs().Get(key)) answer = engine::PrefValueText(*value);
    return answer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    // The data and cache folders the desktop keeps under the home folder live in the storage.
    setenv("XDG_DATA_HOME", "/persist/data", 1);
    setenv("XDG_CACHE_HOME", "/persist/cache", 1);
    // Kept past main, as the page's session is (the store may still write to it).
    static engine::Log openLog;
    openLog.KeepSink(engine::StderrSink());
    castaway::FrontEndArgs args;
    args.content = "/content";
    args.openStore = []() -> std::unique_ptr<engine::PrefStore> {
        auto file = engine::PrefStore::OpenFile(engine::PrefStore::DefaultPath(), openLog);
        if (!file) return nullptr;
        return std::make_unique<castaway_system::SyncedPrefStore>(std::move(file), CopyToBrowserStorage);
    };
    // The page passes --touch on a touch screen (or ?touch=1) and the canvas's size.
    args.args.assign(argv + 1, argv + argc);
    return castaway::window::RunWindow(args, std::cout, std::cerr,
                                       [](castaway::window::WindowFrontEnd& front) { page = &front; });
}
