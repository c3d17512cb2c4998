/*
 * Checks how the settings files for downloads and installed apps are read: known keys are taken, a
 * key left out keeps its default, and a misspelt key or a bad value is logged as an error with its
 * file and line. Each Settings has its own folder and engine, and the file is written before
 * DownloadSetup::Of or InstalledApps::Of is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/system/DownloadSetup.h"
#include "platform/system/InstalledApps.h"
#include "tests/support/TempFolder.h"

namespace {

using ::testing::HasSubstr;

// The order of the members matters: the engine takes its content folder from folder, which must
// therefore be built first, and which is removed only after the engine is gone.
struct Settings {
    testsupport::TempFolder folder{"castaway-config"};
    engine::Engine engine{engine::EngineOptions{.contentDir = folder.path()}};
    Settings() { engine.log.StartCapture(); }
    std::string Errors() const {
        std::string out;
        for (const auto& line : engine.log.Captured())
            if (line.level == engine::LogLevel::Error) out += line.text + "\n";
        return out;
    }
};

TEST(ConfigFile, aSettingsFileIsReadByItsKeysAndAMisspeltOneIsRefusedWithFileAndLine) {
    {
        Settings s;
        s.folder.Write("config/downloads.json", "{\n  \"maxRedirects\": 2,\n  \"maxBytes\": 1000\n}\n");
        s.folder.Write("config/installed-apps.json", R"({"installed": ["com.example.maps"]})");
        const auto& limits = castaway_system::DownloadSetup::Of(s.engine).limits;
        EXPECT_EQ(limits.maxRedirects, 2);
        EXPECT_EQ(limits.maxBytes, 1000);
        EXPECT_EQ(limits.connectTimeoutSeconds, 10) << "a key left out keeps its default";
        EXPECT_TRUE(castaway_system::InstalledApps::Of(s.engine).IsInstalled("com.example.maps"));
        EXPECT_EQ(s.Errors(), "");
    }
    struct Case {
        const char* what;
        const char* file;
        const char* text;
        std::vector<std::string> says;
    };
    // The line in the message is that of the offending key: "maxByte" stands on the third line of
    // its text, so the error starts with downloads.json:3.
    const Case cases[] = {
        {"a misspelt limit",
         "config/downloads.json",
         "{\n  \"maxRedirects\": 2,\n  \"maxByte\": 1000\n}\n",
         {"downloads.json:3: ", R"(unknown key "maxByte" of a downloads file)"}},
        {"a limit below zero",
         "config/downloads.json",
         "{\n  \"maxRedirects\": -1\n}\n",
         {"downloads.json:2: maxRedirects: ", "expected a whole number, 0 or more, found -1"}},
        {"a misspelt list",
         "config/installed-apps.json",
         "{\n  \"instaled\": []\n}\n",
         {"installed-apps.json:2: ",
          R"(unknown key "instaled" of an installed-apps file (keys: installed))"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s;
        s.folder.Write(c.file, c.text);
        // Both settings are asked for in each case, so one loop serves either file. The results
        // are not needed, because the errors are read from the log.
        castaway_system::DownloadSetup::Of(s.engine);
        castaway_system::InstalledApps::Of(s.engine);
        for (const auto& part : c.says) EXPECT_THAT(s.Errors(), HasSubstr(part));
    }
}

}  // namespace
