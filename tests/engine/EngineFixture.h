#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "tests/support/TempFolder.h"

// Small components and a fixture shared by the engine suites. Every test gets its own engine
// and its own content folder, so nothing leaks from one test to the next.
namespace enginetest {

namespace fs = std::filesystem;
using engine::Object;
using engine::Ref;

// A content folder in the temp directory; tests write the scenes and prefabs they need.
class ContentFolder : public testsupport::TempFolder {
public:
    ContentFolder() : TempFolder("castaway-engine") {
        fs::create_directories(path() / "scenes");
        fs::create_directories(path() / "prefabs");
    }
};

// Where the hooks of the test components write, kept in the engine like any class-wide state.
struct Journal {
    std::vector<std::string> lines;
};

// Notes each lifecycle hook as "Hook:label" (label defaults to the object's name).
class Recorder : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Recorder";
    static void Reflect(engine::TypeBuilder<Recorder>& t) {
        t.Field("label", &Recorder::label).Field("updates", &Recorder::updates);
    }

    std::string label;
    bool updates = false;  // Update is noted only when asked, or every frame would flood the journal

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (updates) Note("Update");
    }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* hook) {
        engine().Statics<Journal>().lines.push_back(std::string(hook) + ":" +
                                                    (label.empty() ? owner()->name : label));
    }
};

// Hooks given by the test as functions; for behaviour a test wants to run inside a frame.
class Scripted : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Scripted";
    static void Reflect(engine::TypeBuilder<Scripted>&) {}

    std::function<void(Scripted&)> onStart, onUpdate, onEnable, onDisable, onDestroy;

    void Start() override {
        if (onStart) onStart(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override {
        if (onDestroy) onDestroy(*this);
    }
};

// Operations for actions and calls by name; each notes what it was given.
class Probe : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Probe";
    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Op("Note", &Probe::Note)
            .Op("NoteValue", &Probe::NoteValue)
            .Op("NoteFlag", &Probe::NoteFlag)
            .Op("Ping", &Probe::Ping)
            .Op("Fly", &Probe::Fly);
    }

    int pings = 0;

    void Note(std::string text) { Write("Note:" + text); }
    void NoteValue(float v) { Write("Value:" + engine::FormatNumber(v)); }
    void NoteFlag(bool on) { Write(std::string("Flag:") + (on ? "true" : "false")); }
    void Ping() {
        ++pings;
        Write("Ping:" + owner()->name);
    }
    // A routine started by name: one line per frame until stopped.
    engine::Routine Fly() {
        Write("Fly:start");
        for (;;) {
            co_await engine::NextFrame{};
            Write("Fly:frame");
        }
    }

private:
    void Write(std::string line) { engine().Statics<Journal>().lines.push_back(std::move(line)); }
};

// An engine over a temporary content folder with the test components registered and the
// log captured.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(engine::EngineOptions{.contentDir = content.path()}) {
        engine.registry.Add<Recorder>();
        engine.registry.Add<Scripted>();
        engine.registry.Add<Probe>();
        engine.log.StartCapture();
    }

    // Writes scenes/NAME.json, puts it on the build list and keeps it for later loads.
    void AddScene(const std::string& name, const std::string& json) {
        content.Write("scenes/" + name + ".json", json);
        if (std::find(buildList_.begin(), buildList_.end(), name) == buildList_.end())
            buildList_.push_back(name);
        std::string list;
        for (auto& n : buildList_) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        content.Write("scenes/build.json", "{\"scenes\": [" + list + "]}");
        EXPECT_TRUE(engine.scenes().LoadBuildList());
    }
    bool LoadNow(const std::string& name, const std::string& json) {
        AddScene(name, json);
        return engine.scenes().LoadSceneNow(name);
    }

    std::vector<std::string>& journal() { return engine.Statics<Journal>().lines; }
    // The journal so far, emptied for the next step of the test.
    std::vector<std::string> Take() { return std::exchange(journal(), {}); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : engine.log.Captured())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }

    ContentFolder content;
    engine::Engine engine;

private:
    std::vector<std::string> buildList_;
};

}  // namespace enginetest
