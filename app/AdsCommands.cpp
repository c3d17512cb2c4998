/*
 * Scenario commands that steer the simulated ad network and check or print what the game did with
 * ads, analytics and privacy signals. RegisterAdsCommands hands the handlers to the ScenarioRunner
 * together with their help text. A handler gets the split command line, whose first one or two
 * words are the command itself, and returns false with a message in error when it fails. The ads
 * runtime is looked up from the runner's engine on each call, so nothing is kept here between
 * commands. Commands that set or inspect the network need it to be the simulated one, while event
 * and signal checks do not.
 */
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandSets.h"
#include "app/ScenarioRunner.h"
#include "platform/ads/AdsRuntime.h"
#include "platform/ads/SimulatedNetwork.h"
#include "platform/engine/Engine.h"

namespace castaway {

namespace {

// Spliced into the messages of Format and ExpectOnScreen. The words really accepted are decided by
// ads::ParseAdFormat, so a new format has to be added here by hand.
constexpr const char* kFormats = "interstitial|rewarded|rewarded-interstitial|app-open|banner";

// Returns null with error filled when the runtime has no simulated network, so a caller can simply
// return false. AdsCommand and ExpectRequests call it after checking their words, so a typing
// mistake is reported first whatever network is in use.
ads::SimulatedNetwork* Simulated(ScenarioRunner& r, std::string& error) {
    ads::SimulatedNetwork* sim = ads::AdsRuntime::Of(r.engine()).simulated();
    if (!sim) error = "the ad network in use is not the simulated one";
    return sim;
}

// The comma expression assigns the parsed format and then yields true. On failure out keeps its
// old value and error lists the accepted words.
bool Format(const std::string& word, ads::AdFormat& out, std::string& error) {
    if (auto f = ads::ParseAdFormat(word)) return out = *f, true;
    error = "unknown ad format " + word + " (" + kFormats + ")";
    return false;
}

// Zero is accepted, a negative number or a word that is no number is refused, and out is written
// only on success.
bool Seconds(const std::string& word, double& out, std::string& error) {
    auto s = engine::ParseFloat(word);
    if (!s || *s < 0) return error = "expected a number of seconds, not " + word, false;
    out = *s;
    return true;
}

// Picks the subcommand by its word and its exact word count together, so a known subcommand with a
// missing or extra word falls through to the usage line at the end. `ads fill banner` has three
// words and gets the usage text, while `ads fill banner maybe` has four and gets the message about
// on or off. Each branch checks its words before it touches the network, so a refused command
// changes no setting.
bool AdsCommand(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    const char* usage =
        "usage: ads fill FORMAT on|off | ads outcome FORMAT completed|closed|failed | ads latency SECONDS | "
        "ads showtime SECONDS | ads error FORMAT load|show \"TEXT\"";
    if (w.size() < 2) return error = usage, false;
    const std::string& sub = w[1];
    ads::AdFormat format{};
    if (sub == "fill" && w.size() == 4) {
        if (!Format(w[2], format, error)) return false;
        if (w[3] != "on" && w[3] != "off") return error = "ads fill takes on or off, not " + w[3], false;
        auto* sim = Simulated(r, error);
        if (!sim) return false;
        sim->SetFill(format, w[3] == "on");
        return true;
    }
    if (sub == "outcome" && w.size() == 4) {
        if (!Format(w[2], format, error)) return false;
        auto outcome = ads::ParseShowOutcome(w[3]);
        if (!outcome) return error = "ads outcome takes completed, closed or failed, not " + w[3], false;
        auto* sim = Simulated(r, error);
        if (!sim) return false;
        sim->SetOutcome(format, *outcome);
        return true;
    }
    if ((sub == "latency" || sub == "showtime") && w.size() == 3) {
        double s = 0;
        if (!Seconds(w[2], s, error)) return false;
        auto* sim = Simulated(r, error);
        if (!sim) return false;
        // The test above lets just two words through, so whatever is not latency here is showtime.
        sub == "latency" ? sim->SetLatency(s) : sim->SetShowSeconds(s);
        return true;
    }
    // The message has to arrive as one word, w[4], which is why the usage shows it in quotes;
    // unquoted text of several words would miss the count of five.
    if (sub == "error" && w.size() == 5) {
        if (!Format(w[2], format, error)) return false;
        if (w[3] != "load" && w[3] != "show")
            return error = "ads error takes load or show, not " + w[3], false;
        auto* sim = Simulated(r, error);
        if (!sim) return false;
        w[3] == "load" ? sim->SetLoadError(format, w[4]) : sim->SetShowError(format, w[4]);
        return true;
    }
    return error = usage, false;
}

// Without COUNT one event or more passes; with COUNT the number has to match exactly. `expect
// event x 0` therefore passes when none was sent, the same as `expect noevent x`.
bool ExpectEvent(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() < 3 || w.size() > 4) return error = "usage: expect event NAME [COUNT]", false;
    int count = ads::AdsRuntime::Of(r.engine()).analytics().Count(w[2]);
    if (w.size() == 3) {
        if (count == 0) return error = "expected an analytics event " + w[2] + ", but none was sent", false;
        return true;
    }
    auto want = engine::ParseInt(w[3]);
    if (!want || *want < 0) return error = "expect event takes a count, not " + w[3], false;
    if (count != *want)
        return error =
                   "expected " + w[3] + " analytics event(s) " + w[2] + ", found " + std::to_string(count),
               false;
    return true;
}

bool ExpectNoEvent(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 3) return error = "usage: expect noevent NAME", false;
    int count = ads::AdsRuntime::Of(r.engine()).analytics().Count(w[2]);
    if (count != 0)
        return error = "expected no analytics event " + w[2] + ", found " + std::to_string(count), false;
    return true;
}

// The comparison is exact, so a COUNT of 0 checks that the game asked for no load of that format.
bool ExpectRequests(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 4) return error = std::string("usage: expect requests FORMAT COUNT"), false;
    ads::AdFormat format{};
    if (!Format(w[2], format, error)) return false;
    auto want = engine::ParseInt(w[3]);
    if (!want || *want < 0) return error = "expect requests takes a count, not " + w[3], false;
    auto* sim = Simulated(r, error);
    if (!sim) return false;
    int got = sim->CountRequests(format);
    if (got != *want)
        return error = "expected " + w[3] + " " + w[2] + " load request(s), found " + std::to_string(got),
               false;
    return true;
}

bool ExpectOnScreen(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 3) return error = std::string("usage: expect ad-on-screen FORMAT|none"), false;
    auto* sim = Simulated(r, error);
    if (!sim) return false;
    // A full-screen ad is compared by its format's name, and an empty answer reads as none.
    // `expect ad-on-screen none` looks at this answer alone and does not ask about banners.
    auto screen = sim->OnScreen();
    std::string got = screen ? std::string(ads::ToString(screen->format)) : "none";
    // Banners are counted apart from the full-screen ad, so asking for banner passes while one is
    // showing even if an interstitial is up. With no banner, got keeps the full-screen answer for
    // the error message.
    if (w[2] == "banner") got = sim->BannersOnScreen() > 0 ? "banner" : got;
    // A word that is no format gets its own message, so a misspelt scenario is not taken for a
    // missing ad.
    if (w[2] != "none" && w[2] != "banner" && !ads::ParseAdFormat(w[2]))
        return error = "unknown ad format " + w[2] + " (" + kFormats + " or none)", false;
    if (got != w[2]) return error = "expected " + w[2] + " on screen, found " + got, false;
    return true;
}

bool PrintEvents(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2) return error = "usage: print events", false;
    for (const auto& e : ads::AdsRuntime::Of(r.engine()).analytics().Events()) {
        // snprintf cuts the text at the buffer's end instead of writing past it. A time of 12.5
        // prints as 12.50.
        char at[32];
        std::snprintf(at, sizeof at, "%.2f", e.time);
        r.out() << e.name << " (" << at << " s)\n";
    }
    return true;
}

bool PrintAds(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2) return error = "usage: print ads", false;
    auto* sim = Simulated(r, error);
    if (!sim) return false;
    auto s = sim->settings();
    r.out() << "latency " << engine::FormatNumber(static_cast<float>(s.latencySeconds)) << " s, ads stay "
            << engine::FormatNumber(static_cast<float>(s.showSeconds)) << " s\n";
    for (ads::AdFormat f : ads::kAllFormats) {
        const auto& fs = s.formats[f];
        r.out() << ads::ToString(f) << ": fill " << (fs.fill ? "on" : "off");
        // The outcome says how a shown ad ends (completed, closed or failed), and the banner row
        // leaves it out.
        if (f != ads::AdFormat::Banner) r.out() << ", outcome " << ads::ToString(fs.outcome);
        r.out() << ", " << sim->CountRequests(f) << " request(s)\n";
    }
    std::string screen = sim->DescribeScreen();
    if (!screen.empty()) r.out() << screen << "\n";
    return true;
}

// What the game told the ad network and its mediation adapters, by name, as text ("unset" when
// never sent), with the time scale it set: the signals a scenario checks.
std::vector<std::pair<std::string, std::string>> Signals(engine::Engine& e) {
    ads::AdsRuntime& rt = ads::AdsRuntime::Of(e);
    // Three answers rather than two, so that a scenario can tell a false that was sent from a
    // value that was never sent.
    auto flag = [](const std::optional<bool>& v) { return v ? std::string(*v ? "true" : "false") : "unset"; };
    auto text = [](const std::optional<std::string>& v) { return v ? *v : std::string("unset"); };
    std::vector<std::pair<std::string, std::string>> out;
    out.emplace_back("time-scale", engine::FormatNumber(e.time.timeScale));
    // There may be no network yet. The else branch then adds the same two names with unset, so the
    // list has the same names in the same order either way.
    if (ads::AdNetwork* network = rt.networkIfCreated()) {
        const ads::RequestConfiguration config = network->GetRequestConfiguration();
        out.emplace_back("child-directed", std::string(ads::ToString(config.tagForChildDirectedTreatment)));
        std::string devices;
        // Joins the ids with commas: ids a and b give "a,b". An empty list reads none, which
        // differs from unset: the network exists but its configuration holds no test device.
        for (const auto& d : config.testDeviceIds) devices += (devices.empty() ? "" : ",") + d;
        out.emplace_back("test-devices", devices.empty() ? "none" : devices);
    } else {
        out.emplace_back("child-directed", "unset");
        out.emplace_back("test-devices", "unset");
    }
    const ads::MediationAdapters& a = rt.adapters();
    out.emplace_back("consent", flag(a.consentFlag.consent()));
    // Spelling matters here: do_not_sell is text from the consentFlag adapter's metadata, while
    // do-not-sell below is a flag of the privacyFlags adapter. In the same way consent,
    // gdpr-consent, gdpr.consent and privacy.consent are separate signals from different places.
    out.emplace_back("do_not_sell", text(a.consentFlag.Metadata("do_not_sell")));
    out.emplace_back("gdpr-consent", flag(a.gdprPrivacyString.gdprConsent()));
    out.emplace_back("us-privacy", text(a.gdprPrivacyString.usPrivacyString()));
    out.emplace_back("has-user-consent", flag(a.privacyFlags.hasUserConsent()));
    out.emplace_back("do-not-sell", flag(a.privacyFlags.doNotSell()));
    out.emplace_back("age-restricted", flag(a.privacyFlags.ageRestrictedUser()));
    out.emplace_back("gdpr.consent", flag(a.consentMetadata.Metadata("gdpr.consent")));
    out.emplace_back("privacy.consent", flag(a.consentMetadata.Metadata("privacy.consent")));
    return out;
}

// Values are compared as text, so VALUE has to be written the way Signals prints it. The names
// passed over are collected on the way; when the loop ends without a match they form the full list
// for the error message.
bool ExpectSignal(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 4) return error = "usage: expect signal NAME VALUE", false;
    std::string names;
    for (const auto& [name, value] : Signals(r.engine())) {
        if (name == w[2]) {
            if (value != w[3])
                return error = "expected signal " + name + " " + w[3] + ", found " + value, false;
            return true;
        }
        names += (names.empty() ? "" : ", ") + name;
    }
    return error = "no signal named " + w[2] + " (" + names + ")", false;
}

bool PrintSignals(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2) return error = "usage: print signals", false;
    for (const auto& [name, value] : Signals(r.engine())) r.out() << name << " " << value << "\n";
    return true;
}

}  // namespace

// Each command is registered under its leading words, and the handlers count those words in w: for
// `expect event` NAME is w[2], for `ads` the subcommand is w[1]. Registering a command under more
// or fewer words means changing the indexes in its handler too.
void RegisterAdsCommands(ScenarioRunner& runner) {
    runner.BeginSection("Ads and analytics commands");
    runner.AddCommand(
        "ads",
        {{R"(`ads fill FORMAT on|off`)",
          R"(loads of that format succeed or find no ad (from the next request on))"},
         {R"(`ads outcome FORMAT completed|closed|failed`)",
          R"(a shown ad is watched to the end (rewarded formats reward), closed before the reward, or fails to open)"},
         {R"(`ads latency SECONDS`)", R"(time from a request to its answer)"},
         {R"(`ads showtime SECONDS`)", R"(how long a full-screen ad covers the screen)"},
         {R"(`ads error FORMAT load|show "TEXT"`)", R"(the network's message for a failed load or show)"}},
        AdsCommand);
    runner.AddCommand("expect event",
                      {{R"(`expect event NAME [COUNT]`)",
                        R"(an analytics event of that name was sent (exactly COUNT times))"}},
                      ExpectEvent);
    runner.AddCommand("expect noevent", {{R"(`expect noevent NAME`)", R"(none was sent)"}}, ExpectNoEvent);
    runner.AddCommand(
        "expect requests",
        {{R"(`expect requests FORMAT COUNT`)", R"(the network was asked for that many loads of the format)"}},
        ExpectRequests);
    runner.AddCommand("expect ad-on-screen",
                      {{R"(`expect ad-on-screen FORMAT|none`)",
                        R"(what covers the screen (`banner`: a banner is showing))"}},
                      ExpectOnScreen);
    // The names in this help text are written by hand; a signal added to Signals needs a mention
    // here as well.
    runner.AddCommand(
        "expect signal",
        {{R"(`expect signal NAME VALUE`)",
          R"(what the game set or sent: `time-scale`; the request configuration's `child-directed` (`true`, `false`, `unspecified`) and `test-devices`; the adapters' `consent`, `do_not_sell`, `gdpr-consent`, `us-privacy`, `has-user-consent`, `do-not-sell`, `age-restricted`, `gdpr.consent`, `privacy.consent` (`unset` when never sent))"}},
        ExpectSignal);
    runner.AddCommand("print signals", {{R"(`print signals`)", R"(every one of those with its value)"}},
                      PrintSignals);
    runner.AddCommand("print events",
                      {{R"(`print events`)", R"(the analytics events sent, with their game time)"}},
                      PrintEvents);
    runner.AddCommand(
        "print ads",
        {{R"(`print ads`)", R"(the network's settings, requests per format and what is on screen)"}},
        PrintAds);
}

}  // namespace castaway
