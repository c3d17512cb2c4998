/*
 * Turns a command line into one run of the program and an exit status. RunCli parses the options,
 * answers --version and --help, and hands the remaining words to the function for the command, or
 * to a front-end registered under that name. The commands that run the game or change settings
 * open their preference store through OpenStore, and play and script build a Game and a
 * ScenarioRunner on top of it. The status is 2 for a command line that makes no sense, 1 for a run
 * that failed and 0 otherwise, except where RunPack or a front-end returns its own.
 */
#include "app/Cli.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>

#include "app/ConsoleScreen.h"
#include "app/ConsoleView.h"
#include "app/Game.h"
#include "app/PackCommand.h"
#include "app/SavingNotice.h"
#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "platform/ads/Analytics.h"
#include "platform/system/DesktopUrlOpener.h"

namespace castaway {

namespace {

// Goes to out when help was asked for, and to err, with status 2, when the command line was wrong.
constexpr const char* kUsage =
    R"(usage: castaway [options] [play [--record FILE]]  run the game in this terminal
       castaway [options] script FILE...      run scenario files headless
       castaway [options] window [window options]   the desktop window (window --help)
       castaway [options] prefs dump          list the saved keys
       castaway [options] prefs get KEY
       castaway [options] prefs set KEY int|float|string VALUE
       castaway [options] prefs delete KEY
       castaway [options] prefs reset         delete every key
       castaway [options] events              list the analytics events recorded
       castaway pack FOLDER OUT [NAME [VERSION]]  build a content package from a folder
       castaway help [--markdown]             the scenario commands (--markdown: as the README's tables)
options:
  --store PATH     the preference store file (default: the player's data folder;
                   scripts use a fresh in-memory store unless this is given)
  --content DIR    the game's content folder
  --verbose        echo log lines to standard error
  --help           this text (after a command: that command's help)
  --version        the game's version
)";

// "castaway COMMAND --help".
struct CommandHelp {
    const char* command;
    const char* text;
};
// Searched by RunCli when --help comes with a command. Front-ends have no entry, as they print
// their own help.
constexpr CommandHelp kCommandHelp[] = {
    {"play", R"(usage: castaway [options] [play]
Runs the game in this terminal from the first scene. After every command it shows the active
scene, the visible panels and the buttons, toggles and sliders that can be used. An empty line
lets one second of game time pass; any other line is a scenario command (type help for them).
The store is --store, else the player's data folder.
)"},
    {"script", R"(usage: castaway [options] script FILE...
Runs scenario files headless, each from a new game with an empty in-memory store (or --store).
A failed command prints FILE:LINE: what went wrong; the last line counts the files that passed
and failed, and the exit status is 1 when any failed.
)"},
    {"prefs",
     R"(usage: castaway [options] prefs dump | get KEY | set KEY int|float|string VALUE | delete KEY | reset
Reads or changes the preference store (--store, else the player's data folder); changes are
written at once.
)"},
    {"events", R"(usage: castaway [options] events
Lists the analytics events recorded beside the store, with their game time.
)"},
    {"help", R"(usage: castaway help [--markdown]
Lists every scenario command with what it does; --markdown writes them as the README's command
tables, one under each heading.
)"},
    {"pack", R"(usage: castaway pack FOLDER OUT [NAME [VERSION]]
Builds a content package from the scene and prefab files of FOLDER into the file OUT; NAME and
VERSION go into its manifest (default: the folder's name, version 1).
)"},
};

// The first of the rest is the command and the others are its words. An empty rest means play.
struct Options {
    std::string store;
    std::string content;
    bool verbose = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> rest;
};

// The options known here are taken from anywhere on the line. An unknown word with a dash is
// refused only before the command; after it, the word goes on to the command. So "play --record f"
// leaves play, --record and f in rest, while "--record f play" is an error.
std::optional<Options> Parse(const std::vector<std::string>& args, std::ostream& err) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--store" || a == "--content") {
            // Checked before the index moves on, so an option at the very end of the line does not
            // read past it.
            if (i + 1 >= args.size()) {
                err << "castaway: " << a << " needs a value\n";
                return std::nullopt;
            }
            (a == "--store" ? o.store : o.content) = args[++i];
        } else if (a.rfind("--store=", 0) == 0) {
            // 8 is the length of "--store=", and 10 below that of "--content=". An empty value
            // leaves the option as if it had not been given.
            o.store = a.substr(8);
        } else if (a.rfind("--content=", 0) == 0) {
            o.content = a.substr(10);
        } else if (a.size() > 1 && a[0] == '-' && o.rest.empty()) {
            err << "castaway: unknown option " << a << "\n" << kUsage;
            return std::nullopt;
        } else {
            o.rest.push_back(a);
        }
    }
    return o;
}

// The store the options name: a file, or (for scripts without --store) memory.
std::unique_ptr<engine::PrefStore> OpenStore(const Options& o, bool memoryByDefault, engine::Log& log,
                                             std::ostream& err) {
    // A path given with --store wins even for scripts.
    if (o.store.empty() && memoryByDefault) return engine::PrefStore::InMemory();
    std::filesystem::path path =
        o.store.empty() ? engine::PrefStore::DefaultPath() : std::filesystem::path(o.store);
    // The result is null when the file cannot be opened. The message is already written by then,
    // so the commands here just return 1.
    auto store = engine::PrefStore::OpenFile(path, log);
    if (!store) err << "castaway: cannot open the store at " << path.string() << "\n";
    return store;
}

void EchoLog(engine::Log& log, bool verbose) {
    // Without --verbose no sink is added and the log stays off standard error.
    if (verbose) log.KeepSink(engine::StderrSink());
}

int RunPrefs(const Options& o, std::ostream& out, std::ostream& err) {
    // Declared before the store that is opened with it, so it is destroyed after it.
    engine::Log log;
    log.KeepSink(engine::StderrSink());
    const auto& r = o.rest;
    if (r.size() < 2) {
        err << kUsage;
        return 2;
    }
    auto store = OpenStore(o, false, log, err);
    if (!store) return 1;
    const std::string& sub = r[1];
    // Each subcommand is matched together with its exact word count, so one with too few or too
    // many words falls through to the usage at the end.
    if (sub == "dump" && r.size() == 2) {
        for (auto& [key, value] : store->Entries()) {
            out << key << "\t" << engine::ToString(engine::TypeOf(value)) << "\t"
                << engine::PrefValueText(value);
            out << "\n";
        }
        return 0;
    }
    if (sub == "get" && r.size() == 3) {
        auto v = store->Get(r[2]);
        if (!v) {
            // Goes to err, so that a script reading the output of get sees either a value or
            // nothing, with status 1.
            err << r[2] << " is absent\n";
            return 1;
        }
        out << engine::PrefValueText(*v);
        out << "\n";
        return 0;
    }
    if (sub == "set" && r.size() == 5) {
        auto type = engine::ParsePrefType(r[3]);
        if (!type) {
            err << "castaway: the type is int, float or string, not " << r[3] << "\n";
            return 2;
        }
        // The text is parsed in full before the store is touched, so a bad number leaves the old
        // value in place.
        if (*type == engine::PrefType::Int) {
            auto v = engine::ParseInt(r[4]);
            if (!v) return err << "castaway: " << r[4] << " is not a whole number\n", 2;
            store->SetInt(r[2], *v);
        } else if (*type == engine::PrefType::Float) {
            auto v = engine::ParseFloat(r[4]);
            if (!v) return err << "castaway: " << r[4] << " is not a number\n", 2;
            store->SetFloat(r[2], *v);
        } else {
            store->SetString(r[2], r[4]);
        }
        // The process ends here, so the change has to be written now. A failed write becomes
        // status 1.
        return store->Flush() ? 0 : 1;
    }
    if (sub == "delete" && r.size() == 3) {
        store->DeleteKey(r[2]);
        return store->Flush() ? 0 : 1;
    }
    if (sub == "reset" && r.size() == 2) {
        store->DeleteAll();
        return store->Flush() ? 0 : 1;
    }
    err << kUsage;
    return 2;
}

// Events are kept beside the store: the folder of --store, else the player's data folder.
int RunEvents(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.rest.size() != 1) {
        err << kUsage;
        return 2;
    }
    std::filesystem::path store =
        o.store.empty() ? engine::PrefStore::DefaultPath() : std::filesystem::path(o.store);
    std::filesystem::path file = store.parent_path() / ads::Analytics::kFileName;
    auto contents = ads::Analytics::ReadFile(file);
    // No file yet is a normal state, as before the first game, and gives status 0.
    if (!contents.found) {
        out << "no events recorded (" << file.string() << " does not exist)\n";
        return 0;
    }
    // Problems in the file are reported on err and do not stop the events that were read from
    // being listed; the status stays 0.
    for (const auto& problem : contents.problems) err << "castaway: " << problem << "\n";
    for (const auto& e : contents.events)
        out << e.name << "\t" << engine::FormatNumber(static_cast<float>(e.time)) << "\n";
    return 0;
}

int RunScripts(const Options& o, std::ostream& out, std::ostream& err, const std::filesystem::path& content) {
    if (o.rest.size() < 2) {
        err << "castaway: script needs at least one scenario file\n";
        return 2;
    }
    // The first counts failed commands and sets the exit status, the other two count files for the
    // closing line. Two files, one with three failed commands, give failures 3, "1 passed, 1
    // failed" and status 1.
    int failures = 0, passedFiles = 0, failedFiles = 0;
    for (std::size_t i = 1; i < o.rest.size(); ++i) {
        // Every file starts from a clean game: its own engine and (by default) a fresh store.
        engine::Log openLog;
        openLog.KeepSink(engine::StderrSink());
        // With --store every file opens the same path in turn, so one can see what an earlier one
        // saved. A store that will not open ends the whole run, without the closing line.
        auto store = OpenStore(o, true, openLog, err);
        if (!store) return 1;
        Game game(content, *store);
        // Declared after the game, so it is gone before the engine it was given.
        ScratchDownloadCache cache(game.engine());
        EchoLog(game.engine().log, o.verbose);
        ScenarioRunner runner(game.engine(), out);
        if (!game.ready()) {
            out << o.rest[i] << ":0: the game's content could not be read\n";
            for (auto& l : game.engine().log.Captured()) out << "  " << l.text << "\n";
            ++failures;
            ++failedFiles;
            continue;
        }
        int f = runner.RunFile(o.rest[i]);
        if (f > 0) {
            out << o.rest[i] << ": " << f << " failed\n";
            out << "  log of that run:\n";
            for (auto& l : game.engine().log.Captured())
                out << "  [" << engine::ToString(l.level) << "] " << l.text << "\n";
        }
        failures += f;
        (f > 0 ? failedFiles : passedFiles)++;
        // Matters with --store: it writes the values before the next file opens the store.
        store->Flush();
    }
    // The closing line counts scenario files.
    out << "scenarios: " << passedFiles << " passed, " << failedFiles << " failed" << std::endl;
    return failures == 0 ? 0 : 1;
}

int RunPlay(const Options& o, std::istream& in, std::ostream& out, std::ostream& err,
            const std::filesystem::path& content) {
    // `play --record FILE` writes the session as a scenario file.
    std::string recordTo;
    // Starts at 1 to skip the word play; with no words at all the loop does not run. A --record
    // without a file name ends in the error.
    for (std::size_t i = 1; i < o.rest.size(); ++i) {
        if (o.rest[i] == "--record" && i + 1 < o.rest.size()) {
            recordTo = o.rest[++i];
        } else {
            err << "castaway: play takes --record FILE, not " << o.rest[i] << "\n";
            return 2;
        }
    }
    engine::Log openLog;
    openLog.KeepSink(engine::StderrSink());
    auto store = OpenStore(o, false, openLog, err);
    if (!store) return 1;
    Game game(content, *store);
    game.UseCache(DefaultCacheDir());
    engine::Engine& e = game.engine();
    EchoLog(e.log, o.verbose);
    // The engine gets only a pointer to it, so it lives in this function for as long as the
    // session is played.
    castaway_system::DesktopUrlOpener opener;
    e.app.opener = &opener;
    ScenarioRunner runner(e, out);  // captures the log from here on
    SessionRecorder recorder;
    if (!recordTo.empty()) {
        std::string why;
        // Opened before the game boots, so a file that cannot be recorded to ends the run before
        // any play is lost.
        if (!recorder.Open(recordTo, why, SessionRecorder::StoreFiles(store->Location())))
            return err << "castaway: " << why << "\n", 1;
        recorder.Begin(e, e.scenes().NameOfBuildIndex(0));
    }
    if (!game.Boot()) {
        err << "castaway: the game could not start:\n";
        for (auto& l : e.log.Captured()) err << "  " << l.text << "\n";
        return 1;
    }
    // The prompt is for a person at a terminal. Piped input gets the same output without it.
    bool interactive = isatty(STDIN_FILENO);
    out << "Castaway. Type help for the commands, print ui for every path; an empty line lets one second "
           "pass.\n";
    // How far the log has been looked through. It is kept between calls of show, so each error is
    // printed once; those from booting appear with the first screen.
    std::size_t shownLog = 0;
    SavingNotice saving;
    ScreenMemory memory;
    auto show = [&] {
        if (std::string notice = saving.Check(e.prefs()); !notice.empty()) out << "  ! " << notice << "\n";
        // Errors reach the player; the rest of the log only with --verbose (on standard error).
        const auto& lines = e.log.Captured();
        for (; shownLog < lines.size(); ++shownLog)
            if (lines[shownLog].level == engine::LogLevel::Error)
                out << "  ! " << lines[shownLog].text << "\n";
        out << CompactScreen(e, &memory);
    };
    show();
    std::string line;
    int lineNumber = 0;
    // Ends on the quit command, on the game closing itself, or at the end of the input.
    while (!runner.quitRequested() && !e.app.quitRequested()) {
        if (interactive) out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        ++lineNumber;
        // A line that cannot be split leaves words unset and still goes to RunLine, which is why
        // words is tested before each use. An empty line splits into no words and lets a second
        // pass.
        auto words = SplitCommand(line);
        if (words && words->empty()) {
            e.RunSeconds(1.0, ScenarioRunner::kFrame);
            recorder.Line("wait 1");
        } else {
            // A numbered press is kept as the press of that widget, so the file reads the same later.
            std::vector<std::string> pressed;
            if (words && words->size() == 2 && (*words)[0] == "press")
                if (auto n = engine::ParseInt((*words)[1]))
                    if (engine::Object* target = PressTarget(e, *n)) pressed = PressCommand(*target);
            bool ok = runner.RunLine(line, "console", lineNumber);
            // A command that failed is not recorded. Of those that worked, help, print and quit
            // are left out too, as they do not play the game.
            if (ok && !pressed.empty()) {
                recorder.Command(pressed);
            } else if (ok && words && (*words)[0] != "help" && (*words)[0] != "print" &&
                       (*words)[0] != "quit") {
                recorder.Line(line);
            }
            // A command is one step of the game: let the frame it caused run.
            if (!runner.quitRequested()) {
                // The recorder is told of the same length of time that the engine ran, so the two
                // calls have to change together. An empty line needs neither, as its second has
                // already passed and been recorded.
                e.Step(ScenarioRunner::kFrame);
                recorder.Frame(ScenarioRunner::kFrame);
            }
        }
        show();
    }
    recorder.Close();
    store->Flush();
    return 0;
}

int RunFrontEnd(const Options& o, const FrontEnd& frontEnd, std::ostream& out, std::ostream& err,
                const std::filesystem::path& content) {
    engine::Log openLog;
    openLog.KeepSink(engine::StderrSink());
    // The store is opened when the front-end asks for it. The function it calls refers to locals
    // of this one, so it must not be kept after frontEnd returns. Callers make sure rest is not
    // empty, since the command itself is dropped from the front-end's words.
    FrontEndArgs args{content, [&] { return OpenStore(o, false, openLog, err); }, !o.store.empty(), o.verbose,
                      std::vector<std::string>(o.rest.begin() + 1, o.rest.end())};
    return frontEnd(args, out, err);
}

int RunHelp(const std::vector<std::string>& rest, std::ostream& out, std::ostream& err) {
    bool markdown = rest.size() == 2 && rest[1] == "--markdown";
    if (rest.size() > 2 || (rest.size() == 2 && !markdown)) {
        err << "usage: castaway help [--markdown]\n";
        return 2;
    }
    // The runner needs an engine, but listing commands needs no content or store, so a bare one is
    // enough.
    engine::Engine engine;
    ScenarioRunner runner(engine, out);
    out << (markdown ? runner.HelpMarkdown() : kHowToPlay + ("\n" + runner.Help()) + "\n");
    return 0;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           const std::map<std::string, FrontEnd>& frontEnds) {
    auto parsed = Parse(args, err);
    if (!parsed) return 2;
    Options o = *parsed;
    // Comes ahead of help and of the command, so --version wins over both.
    if (o.version) {
        out << "castaway " << CASTAWAY_VERSION << "\n";
        return 0;
    }
    std::filesystem::path content =
        o.content.empty() ? DefaultContentDir() : std::filesystem::path(o.content);
    if (o.help) {
        // The table is tried first, then the front-ends; an unknown command with --help gets the
        // general usage and status 0.
        for (const CommandHelp& h : kCommandHelp)
            if (!o.rest.empty() && o.rest[0] == h.command) return out << h.text, 0;
        // A front-end knows its own options.
        if (!o.rest.empty())
            if (auto it = frontEnds.find(o.rest[0]); it != frontEnds.end()) {
                // Parse took --help out of the words, so it is put back for the front-end to see.
                o.rest.push_back("--help");
                return RunFrontEnd(o, it->second, out, err, content);
            }
        out << kUsage;
        return 0;
    }
    if (o.rest.empty() || o.rest[0] == "play") return RunPlay(o, in, out, err, content);
    if (o.rest[0] == "script") return RunScripts(o, out, err, content);
    if (o.rest[0] == "prefs") return RunPrefs(o, out, err);
    if (o.rest[0] == "events") return RunEvents(o, out, err);
    if (o.rest[0] == "pack") return RunPack(o.rest, out, err);
    if (o.rest[0] == "help") return RunHelp(o.rest, out, err);
    // Looked up after the built-in commands, so a front-end registered under one of their names
    // would not be reached.
    if (auto it = frontEnds.find(o.rest[0]); it != frontEnds.end())
        return RunFrontEnd(o, it->second, out, err, content);
    err << "castaway: unknown command " << o.rest[0] << "\n" << kUsage;
    return 2;
}

}  // namespace castaway
