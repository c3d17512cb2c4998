/*
 * Checks that SmeltingRules::FromJson turns a list into rules that Find returns by station and
 * input, and that a faulty rule yields no rules at all, only an error naming its position and the
 * fault.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/survival/SmeltingRules.h"

namespace {

using survival::SmeltingRules;

TEST(SmeltingRules, readsEachRuleAndRefusesAMisspeltOrMissingKeySayingWhere) {
    std::string error;
    auto rules = SmeltingRules::FromJson(nlohmann::json::parse(R"({"smelting": [
        {"station": "Campfire", "input": "Raw Meat", "output": "Cooked Meat", "seconds": 8}]})"),
                                         error);
    ASSERT_TRUE(rules) << error;
    const auto* rule = rules->Find("Campfire", "Raw Meat");
    // Find answers with a null pointer when no rule matches, and rule is read below, so the test
    // must stop here in that case.
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->Output, "Cooked Meat");
    EXPECT_FLOAT_EQ(rule->Seconds, 8);

    struct Case {
        const char* what;
        const char* doc;
        const char* message;
    };
    const Case cases[] = {
        {"a misspelt key",
         R"({"smelting": [{"station": "Campfire", "input": "A", "output": "B", "secnods": 8}]})",
         "smelting[0]: unknown field \"secnods\""},
        {"no output", R"({"smelting": [{"station": "Campfire", "input": "A"}]})",
         "smelting[0]: output must be a text"},
        {"no time at all",
         R"({"smelting": [{"station": "Furnace", "input": "A", "output": "B", "seconds": 0}]})",
         "smelting[0]: seconds must be a number above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One string collects the errors of the good document and of each case, and the whole text
        // is compared, so it starts empty for every row.
        error.clear();
        EXPECT_FALSE(SmeltingRules::FromJson(nlohmann::json::parse(c.doc), error));
        EXPECT_EQ(error, c.message);
    }
}

}  // namespace
