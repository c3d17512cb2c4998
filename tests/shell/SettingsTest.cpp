/*
 * Builds a small engine scene around the settings panel and checks what a choice changes at once
 * and what comes back from the preference store. SettingsScene sets up a camera and playing music,
 * then clones the panel, which applies stored choices or defaults before the constructor returns.
 * Tests then press toggles by path or call the panel's handlers, and read the effect from the
 * camera, the music, the listener's volume and the stored keys. Restart tests run one scene over a
 * file store, let both go, and open the same file under a second scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/Quality.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/ButtonClickSound.h"
#include "shell/Settings.h"
#include "tests/support/TempFolder.h"

namespace {

using castaway::Settings;

// An island-like scene (a world camera, background music) with the game's settings panel
// nested in it, over `store`.
struct SettingsScene {
    // Declared first, so it outlives the raw pointers below when a scene is dropped. Those point
    // to components living in this engine, and nothing here deletes them.
    engine::Engine e;
    engine::Camera* camera = nullptr;
    engine::AudioSource* music = nullptr;
    Settings* settings = nullptr;

    explicit SettingsScene(engine::PrefStore* store = nullptr)
        : e(engine::EngineOptions{.contentDir = CASTAWAY_CONTENT_DIR, .prefs = store}) {
        castaway::RegisterGameTypes(e.registry);
        // Capture has to start before the panel is cloned, because the first test looks for the
        // "Quality Level: 2" line that is logged while the scene is set up.
        e.log.StartCapture();
        engine::Object* cam = e.CreateObject("Camera");
        cam->tag = "WorldCamera";
        camera = cam->Add<engine::Camera>();
        engine::Object* m = e.CreateObject("Music");
        m->tag = "Music";
        music = m->Add<engine::AudioSource>();
        music->clip = "island-theme";
        music->Play();
        // Cloned last: tests read the far clip and the music state right after construction, with
        // no frame stepped in between, so the camera and the music must already exist when the
        // panel restores its choices.
        engine::Object* panel = e.Clone(*e.prefabs().Get("settings-panel"));
        settings = panel->Get<Settings>();
    }
    // The path is relative to the cloned panel, such as "Quality/High". The lookup is dereferenced
    // without a check, so it must name an existing object.
    engine::Toggle* Toggle(const std::string& path) {
        return e.FindByPath("/SettingsPanel(Clone)/Panel/" + path)->Get<engine::Toggle>();
    }
    // Switches the panel on before pressing. A failed ASSERT leaves only this helper, not the
    // calling test, so later checks in that test still run.
    void Press(const std::string& path) {
        e.FindByPath("/SettingsPanel(Clone)/Panel")->SwitchOn(true);
        ASSERT_TRUE(Toggle(path)->Press()) << path;
    }
    // Tells a key that was never stored (nullopt) from one holding a number. No case expects -99,
    // so that fallback would show up as a mismatch.
    std::optional<int> Stored(const char* key) {
        if (!e.prefs().HasKey(key)) return std::nullopt;
        return e.prefs().GetInt(key, -99);
    }
};

TEST(Settings, aFreshInstallRestoresTheDefaults) {
    SettingsScene s;
    ASSERT_NE(s.settings, nullptr);
    EXPECT_EQ(s.settings->QualityLevel(), 2);
    EXPECT_EQ(engine::Quality::Of(s.e).level(), 2);
    EXPECT_FLOAT_EQ(s.camera->farClipPlane, 250);
    EXPECT_TRUE(s.Toggle("Quality/High")->isOn());
    EXPECT_FALSE(s.Toggle("Quality/Low")->isOn());
    // Effects start with "Off" chosen although nothing is stored and the listener's volume is
    // still 1; only an actual choice or a stored one brings the volume to 0.
    for (const char* first : {"Music/On", "Effects/Off", "Clicks/On"})
        EXPECT_TRUE(s.Toggle(first)->isOn()) << first;
    for (const char* second : {"Music/Off", "Effects/On", "Clicks/Off"})
        EXPECT_FALSE(s.Toggle(second)->isOn()) << second;
    EXPECT_TRUE(s.music->isPlaying());
    EXPECT_FLOAT_EQ(
        s.e.FindByPath("/SettingsPanel(Clone)/Panel/Sensitivity/Slider")->Get<engine::Slider>()->value(), 5);
    EXPECT_TRUE(s.e.log.Contains("Quality Level: 2"));
}

TEST(Settings, eachQualityLevelSetsTheFarClipAndTheEngineLevel) {
    struct Case {
        int level;
        float farClip;  // 1000 is the camera's own: the level leaves it alone
        int engineLevel;
    };
    // Levels outside 0 to 2 are stored as given but leave the far clip alone, while the engine's
    // level is held in range: 7 stores 7 and gives engine level 2, -1 stores -1 and gives 0.
    const std::vector<Case> cases{{0, 80, 0}, {1, 150, 1}, {2, 250, 2}, {7, 1000, 2}, {-1, 1000, 0}};
    for (const auto& c : cases) {
        SettingsScene s;
        // Set after construction, since the restore has already put 250 here. Starting from 1000
        // lets a level that leaves the camera alone be told from level 2.
        s.camera->farClipPlane = 1000;
        s.settings->SetQualityLevel(c.level);
        EXPECT_FLOAT_EQ(s.camera->farClipPlane, c.farClip) << c.level;
        EXPECT_EQ(s.Stored("qualityLevel"), c.level);
        EXPECT_EQ(engine::Quality::Of(s.e).level(), c.engineLevel) << c.level;
        EXPECT_EQ(std::string(engine::Quality::Of(s.e).current().name),
                  engine::Quality::kLevels[c.engineLevel].name);
    }
}

TEST(Settings, theQualityTogglesActOnlyOnTheNewChoice) {
    SettingsScene s;
    s.Press("Quality/Low");
    EXPECT_EQ(s.Stored("qualityLevel"), 0);
    EXPECT_FLOAT_EQ(s.camera->farClipPlane, 80);
    EXPECT_FALSE(s.Toggle("Quality/High")->isOn()) << "one level is chosen at a time";
    s.Press("Quality/Low");  // pressing the chosen one again keeps it
    EXPECT_TRUE(s.Toggle("Quality/Low")->isOn());
    EXPECT_EQ(s.Stored("qualityLevel"), 0);

    // Called directly with false, on the handlers of the two levels not chosen. If they ignored
    // the argument, the stored level would become 1 or 2 and the far clip 150 or 250.
    s.settings->MediumeQuality(false);
    s.settings->HighQuality(false);
    EXPECT_EQ(s.Stored("qualityLevel"), 0) << "a toggle reporting false does nothing";
    EXPECT_FLOAT_EQ(s.camera->farClipPlane, 80);
}

TEST(Settings, theSoundSwitchesStoreTheirOwnMeaningOfOne) {
    struct Case {
        const char* press;
        const char* key;
        int stored;
        float volume;  // the listener's volume afterwards
        bool musicPlaying;
    };
    // All rows run in order on one scene, so each expects what earlier rows left behind:
    // "Clicks/Off" finds the music playing because "Music/On" came just before. For music and
    // clicks a stored 1 means off, for effects it means on. "Effects/Off" stays last because it
    // leaves the volume at 0.
    const std::vector<Case> cases{
        {"Music/Off", "SoundBG", 1, 1, false},    {"Music/On", "SoundBG", 0, 1, true},
        {"Clicks/Off", "ClickSound", 1, 1, true}, {"Clicks/On", "ClickSound", 0, 1, true},
        {"Effects/On", "SFXSound", 1, 1, true},   {"Effects/Off", "SFXSound", 0, 0, true},
    };
    SettingsScene s;
    for (const auto& c : cases) {
        s.Press(c.press);
        EXPECT_EQ(s.Stored(c.key), c.stored) << c.press;
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(s.e), c.volume) << c.press;
        EXPECT_EQ(s.music->isPlaying(), c.musicPlaying) << c.press;
    }
}

TEST(Settings, clicksAreSilentOnceSwitchedOff) {
    SettingsScene s;
    engine::Object* o = s.e.CreateObject("Clicks");
    auto* source = o->Add<engine::AudioSource>();
    auto* click = o->Add<castaway::ButtonClickSound>();
    click->source = source;
    click->Play();
    s.Press("Clicks/Off");
    click->Play();
    s.Press("Clicks/On");
    click->Play();
    // Three plays but two heard: the one between "Clicks/Off" and "Clicks/On" is dropped. The
    // history has the same size, so the muted play left no trace under another clip name either.
    EXPECT_EQ(source->OneShotCount("click"), 2);
    EXPECT_EQ(source->History().size(), 2u);
}

TEST(Settings, effectsSwitchedOffStaySilentAfterARestart) {
    testsupport::TempFolder dir;
    engine::Log log;
    // Both rounds share one file, so the second starts with "Effects/On" restored and pressing
    // "Effects/Off" is a real change.
    for (const char* choice : {"Effects/On", "Effects/Off"}) {
        {
            auto store = engine::PrefStore::OpenFile(dir.path() / "prefs.db", log);
            // Declared after the store, so the scene is destroyed first and never holds a store
            // that is gone. Both end with this block, before the file is opened again.
            SettingsScene s(store.get());
            s.Press(choice);
        }
        auto store = engine::PrefStore::OpenFile(dir.path() / "prefs.db", log);
        SettingsScene s(store.get());
        EXPECT_FLOAT_EQ(engine::AudioListener::volume(s.e), std::string(choice) == "Effects/On" ? 1 : 0)
            << choice;
    }
    SettingsScene fresh;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(fresh.e), 1) << "nothing stored: the engine's own volume";
}

TEST(Settings, theChoicesSurviveARestart) {
    testsupport::TempFolder dir;
    engine::Log log;
    {
        auto store = engine::PrefStore::OpenFile(dir.path() / "prefs.db", log);
        SettingsScene s(store.get());
        s.Press("Quality/Medium");
        s.Press("Music/Off");
        s.Press("Effects/On");
        s.Press("Clicks/Off");
        // 7.5 differs from the default of 5, so a lost value cannot pass for a restored one.
        s.e.FindByPath("/SettingsPanel(Clone)/Panel/Sensitivity/Slider")
            ->Get<engine::Slider>()
            ->SetValue(7.5f);
        // no flush of our own: the panel keeps every choice at once
    }
    auto store = engine::PrefStore::OpenFile(dir.path() / "prefs.db", log);
    SettingsScene s(store.get());
    EXPECT_EQ(engine::Quality::Of(s.e).level(), 1);
    EXPECT_FLOAT_EQ(s.camera->farClipPlane, 150);
    EXPECT_TRUE(s.Toggle("Quality/Medium")->isOn());
    EXPECT_TRUE(s.Toggle("Music/Off")->isOn());
    // The scene starts the music before it clones the panel, so the restored choice has to stop a
    // track that is already playing.
    EXPECT_FALSE(s.music->isPlaying()) << "music switched off stays silent after a restart";
    EXPECT_TRUE(s.Toggle("Effects/On")->isOn());
    EXPECT_TRUE(s.Toggle("Clicks/Off")->isOn());
    EXPECT_FLOAT_EQ(s.e.prefs().GetFloat("CameraSensivity", 5), 7.5f);
    EXPECT_FLOAT_EQ(
        s.e.FindByPath("/SettingsPanel(Clone)/Panel/Sensitivity/Slider")->Get<engine::Slider>()->value(),
        7.5f);
}

}  // namespace
