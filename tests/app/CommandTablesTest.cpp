/*
 * Holds the command runner to its own help: the README's tables, the registered keys and the usage
 * messages must agree. The fixture builds a runner on a fresh engine with its output in a string
 * stream; the tests feed it command lines or walk its sections and keys, then read the stream or
 * the README. CodeSpans and Offers take a row's usage text apart so that a key can be looked up in
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/ScenarioRunner.h"
#include "platform/engine/Engine.h"

namespace {

using ::testing::HasSubstr;

// A file that cannot be opened gives an empty string rather than an error, so the caller has to
// check for that.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words of a row's code spans: "`print prefs|ui|log|scene`" gives {"print", "prefs|ui|log|scene"}.
std::vector<std::vector<std::string>> CodeSpans(const std::string& usage) {
    std::vector<std::vector<std::string>> spans;
    std::size_t at = 0;
    while ((at = usage.find('`', at)) != std::string::npos) {
        std::size_t end = usage.find('`', at + 1);
        if (end == std::string::npos) break;
        std::istringstream words(usage.substr(at + 1, end - at - 1));
        spans.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
        // Past the closing backtick; starting on it would take it for the opening of the next
        // span.
        at = end + 1;
    }
    return spans;
}

// Compares whole words between the bars: "prefs|ui|log" offers "log" but not "lo".
bool Offers(const std::string& alternatives, const std::string& word) {
    std::istringstream parts(alternatives);
    std::string part;
    while (std::getline(parts, part, '|'))
        if (part == word) return true;
    return false;
}

class CommandTables : public ::testing::Test {
protected:
    CommandTables() : runner(engine, out) {}
    engine::Engine engine;
    std::ostringstream out;
    // Last, because it is built from engine and out, which must exist before it and go after it.
    castaway::ScenarioRunner runner;
};

TEST_F(CommandTables, theReadmesCommandTablesAreTheRegisteredRows) {
    const std::string readme = ReadFile(std::filesystem::path(CASTAWAY_CONTENT_DIR) / ".." / "README.md");
    ASSERT_FALSE(readme.empty());
    std::istringstream markdown(runner.HelpMarkdown());
    // Each section's table stands in the README whole: from its header to its last row, no more.
    std::string line, table, title;
    auto check = [&] {
        if (table.empty()) return;
        SCOPED_TRACE(title);
        std::size_t at = readme.find(table);
        ASSERT_NE(at, std::string::npos) << "the README's table differs from `castaway help --markdown`:\n"
                                         << table;
        // At the very end of the README substr gives an empty string, which passes.
        EXPECT_NE(readme.substr(at + table.size(), 1), "|")
            << "the README's table has rows nobody registered";
        table.clear();
    };
    while (std::getline(markdown, line)) {
        if (line.starts_with("### ")) {
            check();
            title = line;
        } else if (line.starts_with("|")) {
            table += line + "\n";
        }
    }
    // No heading follows the last table, so the loop has not checked it.
    check();
    EXPECT_GE(runner.sections().size(), 9u);
}

TEST_F(CommandTables, everyCommandHasARowNamingIt) {
    for (const std::string& key : runner.Keys()) {
        std::istringstream split(key);
        std::string first, second;
        // "expect scene" gives "expect" and "scene", and a span of expect prefs|scene would name
        // it; "wait" leaves second empty, and then the first word is enough.
        split >> first >> second;
        bool named = false;
        for (const auto& section : runner.sections())
            for (const auto& row : section.rows)
                for (const auto& span : CodeSpans(row.usage))
                    if (!span.empty() && span[0] == first &&
                        (second.empty() || (span.size() > 1 && Offers(span[1], second))))
                        named = true;
        EXPECT_TRUE(named) << "no row of help names \"" << key << "\"";
    }
}

TEST_F(CommandTables, aKeyRegisteredTwiceIsRefusedNamingItAndTheFirstStays) {
    auto none = [](castaway::ScenarioRunner&, const std::vector<std::string>&, std::string& error) {
        error = "the second registration ran";
        return false;
    };
    for (const char* key : {"wait", "expect scene"}) {
        SCOPED_TRACE(key);
        try {
            runner.AddCommand(key, {}, none);
            ADD_FAILURE() << "a second registration was taken";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), HasSubstr(std::string("\"") + key + "\" is registered twice"));
        }
    }
    // Had the second handler taken the key over, this line would return false, as none does.
    EXPECT_TRUE(runner.RunLine("wait 1"));
}

TEST_F(CommandTables, aFamilyWithAWordNobodyRegisteredSaysWhatItTakes) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The errors are matched as parts of the output: a usage that ends in a bar here goes on with
    // further words.
    const Case cases[] = {
        {"expect", "usage: expect prefs|absent|active"},
        {"expect sunshine", "unknown expectation \"sunshine\" (try help)"},
        {"print", "usage: print prefs|ui|log|scene|"},
        {"print weather", "usage: print prefs|ui|log|scene|"},
        {"prefs", "usage: prefs set KEY int|float|string VALUE"},
        {"prefs sort", "usage: prefs set KEY int|float|string VALUE"},
        {"sail away", "unknown command \"sail\" (try help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        out.str("");
        EXPECT_FALSE(runner.RunLine(c.line));
        EXPECT_THAT(out.str(), HasSubstr(c.error));
    }
    // The sets' own "print" words are offered too.
    out.str("");
    runner.RunLine("print");
    EXPECT_THAT(out.str(), HasSubstr("|inventory"));
}

}  // namespace
