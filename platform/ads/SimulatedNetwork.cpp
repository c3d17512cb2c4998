/*
 * Plays the part of an ad network in-process: loads, shows and banner clicks become timed jobs on
 * a clock of game seconds, and a worker thread runs them. OnFrame moves the clock, wakes the
 * worker when a job is due and waits for the batch to finish, so callbacks come at repeatable
 * points of a frame. Core holds the state that the network, its ads and the worker share, under
 * one mutex that the worker releases before it runs callbacks. Work meant for the main thread goes
 * to a queue, the game's own if the hooks supply one.
 */
#include "platform/ads/SimulatedNetwork.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"

namespace ads {

std::string_view ToString(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::ClosedEarly:
            return "closed";
        case ShowOutcome::FailedToOpen:
            return "failed";
        case ShowOutcome::Completed:
            break;
    }
    return "completed";
}

// Accepts exactly the words ToString gives, case included, so every outcome survives a round trip
// through text.
std::optional<ShowOutcome> ParseShowOutcome(std::string_view text) {
    if (text == "completed") return ShowOutcome::Completed;
    if (text == "closed") return ShowOutcome::ClosedEarly;
    if (text == "failed") return ShowOutcome::FailedToOpen;
    return std::nullopt;
}

// ---------------------------------------------------------------- settings file

namespace {

using json = nlohmann::json;

// Refuses unknown keys, so a misspelt setting is reported instead of silently leaving its default.
// The returns use the comma operator: the error is assigned first, then false is returned.
bool Keys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
          std::string& error) {
    if (!j.is_object()) return error = where + " must be an object", false;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            return error = "unknown key \"" + it.key() + "\" in " + where, false;
    return true;
}

// Copies one optional key into out. A missing key succeeds and leaves out as it was; a key that is
// present with the wrong type, null included, fails.
template <class T>
bool Take(const json& j, const char* key, T& out, const std::string& where, std::string& error) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    bool ok;
    // Bool has to be tested first because it is an integral type too, and the integer branch would
    // refuse true and false. That branch also refuses 5.0, while a floating-point target accepts
    // 5.
    if constexpr (std::is_same_v<T, bool>)
        ok = v.is_boolean();
    else if constexpr (std::is_same_v<T, std::string>)
        ok = v.is_string();
    else if constexpr (std::is_integral_v<T>)
        ok = v.is_number_integer();
    else
        ok = v.is_number();
    if (!ok) return error = std::string(key) + " in " + where + " has the wrong type: " + v.dump(), false;
    out = v.get<T>();
    return true;
}

bool NonNegative(double v, const char* key, std::string& error) {
    // The comparison is false for NaN, and isfinite keeps infinity out.
    if (v >= 0 && std::isfinite(v)) return true;
    error = std::string(key) + " must be a number of seconds, 0 or more";
    return false;
}

}  // namespace

// Works on a copy of out and assigns it only at the end, so a document that fails halfway changes
// nothing. Keys the document leaves out keep the values out came with.
bool SimulatedSettings::FromJson(const json& doc, SimulatedSettings& out, std::string& error) {
    SimulatedSettings s = out;
    if (!Keys(doc,
              {"latencySeconds", "showSeconds", "screenWidth", "screenHeight", "reward", "impressionValue",
               "formats"},
              "the settings", error))
        return false;
    if (!Take(doc, "latencySeconds", s.latencySeconds, "the settings", error) ||
        !Take(doc, "showSeconds", s.showSeconds, "the settings", error) ||
        !Take(doc, "screenWidth", s.screenWidth, "the settings", error) ||
        !Take(doc, "screenHeight", s.screenHeight, "the settings", error))
        return false;
    if (!NonNegative(s.latencySeconds, "latencySeconds", error) ||
        !NonNegative(s.showSeconds, "showSeconds", error))
        return false;
    if (doc.contains("reward")) {
        const json& r = doc["reward"];
        if (!Keys(r, {"type", "amount"}, "reward", error) ||
            !Take(r, "type", s.reward.type, "reward", error) ||
            !Take(r, "amount", s.reward.amount, "reward", error))
            return false;
    }
    if (doc.contains("impressionValue")) {
        const json& v = doc["impressionValue"];
        if (!Keys(v, {"micros", "currency"}, "impressionValue", error) ||
            !Take(v, "micros", s.impressionValue.valueMicros, "impressionValue", error) ||
            !Take(v, "currency", s.impressionValue.currencyCode, "impressionValue", error))
            return false;
    }
    if (doc.contains("formats")) {
        const json& formats = doc["formats"];
        if (!formats.is_object()) return error = "formats must be an object", false;
        for (auto it = formats.begin(); it != formats.end(); ++it) {
            auto format = ParseAdFormat(it.key());
            if (!format)
                return error = "unknown ad format \"" + it.key() +
                               "\" (interstitial, rewarded, rewarded-interstitial, app-open, banner)",
                       false;
            std::string where = "formats." + it.key();
            FormatSettings& f = s.formats[*format];
            const json& fj = it.value();
            // Starting from the current outcome's own text means that a missing key parses back to
            // the same outcome below.
            std::string outcome(ToString(f.outcome));
            if (!Keys(fj, {"fill", "outcome", "noFillError", "showError"}, where, error) ||
                !Take(fj, "fill", f.fill, where, error) || !Take(fj, "outcome", outcome, where, error) ||
                !Take(fj, "noFillError", f.noFill.message, where, error) ||
                !Take(fj, "showError", f.showFailure.message, where, error))
                return false;
            auto parsed = ParseShowOutcome(outcome);
            if (!parsed)
                return error = "outcome in " + where + " is completed, closed or failed, not " += outcome,
                       false;
            f.outcome = *parsed;
        }
    }
    out = std::move(s);
    return true;
}

// Always returns usable settings. A missing file gives the defaults without a message; an
// unreadable or invalid one is logged and gives the defaults as a whole, so one bad key also
// discards the good ones.
SimulatedSettings SimulatedSettings::ReadFile(const std::filesystem::path& path, engine::Log& log) {
    SimulatedSettings s;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return s;
    json doc;
    std::string error;
    if (!engine::SceneBuilder::ReadJsonFile(path.string(), doc, error)) {
        log.Error("Ad network settings " + error + "; using the defaults");
        return s;
    }
    if (!FromJson(doc, s, error)) {
        log.Error("Ad network settings " + path.string() + ": " + error + "; using the defaults");
        return SimulatedSettings{};
    }
    return s;
}

// ---------------------------------------------------------------- the shared state

struct SimulatedNetwork::Core {
    // One callback and the game second it is due. The sequence number orders jobs that are due at
    // the same moment.
    struct Job {
        double due;
        std::uint64_t seq;
        std::function<void()> run;
    };

    mutable std::mutex mutex;
    std::condition_variable cv;
    SimulatedSettings settings;
    // Filled before the worker starts and not changed afterwards, which is why it is read without
    // the mutex.
    Hooks hooks;
    RequestConfiguration configuration;
    bool pauseWhileShowing = false;

    std::vector<Job> jobs;
    std::uint64_t nextSeq = 1;
    // The latest game time handed to OnFrame; due times and request records are measured on it.
    double now = 0;
    // OnFrame raises ticksAsked to request a round, and the worker brings ticksDone level once the
    // round's callbacks have run.
    std::uint64_t ticksAsked = 0;
    std::uint64_t ticksDone = 0;
    bool stop = false;

    std::shared_ptr<engine::DispatchQueue> mainThread;
    std::vector<LoadRecord> requests;
    std::optional<Screen> screen;
    // Weak, so the list does not keep a banner alive after the game lets go of it.
    std::vector<std::weak_ptr<BannerView>> banners;
    int initializeCalls = 0;
    std::uint64_t served = 0;

    // Callers hold `mutex`.
    void Schedule(double delay, std::function<void()> run) {
        // With the clock at 10, a delay of 0.5 is due at 10.5, and a negative delay counts as 0.
        // Even a job without delay waits for an OnFrame call.
        jobs.push_back({now + std::max(0.0, delay), nextSeq++, std::move(run)});
        cv.notify_all();
    }
    void MainTask(std::function<void()> task) { mainThread->Push(std::move(task)); }
    void Report(const std::string& text) {
        if (hooks.onError) hooks.onError(text);
    }
    ResponseInfo NextResponse(AdFormat format) {
        // One counter serves all formats and also counts loads that will fail: an interstitial
        // followed by a rewarded ad get ids ending in -1 and -2.
        return {"sim-" + std::string(ToString(format)) + "-" + std::to_string(++served), "simulated"};
    }
};

namespace {

// An empty string counts as blank, since all_of is true for an empty range. The unsigned char
// matters because isspace is undefined for negative values.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

AdError InvalidUnit() { return {1, "ads", "Invalid ad unit id."}; }

// The parts every simulated full-screen ad shares.
template <class Base>
class SimAd : public Base {
public:
    SimAd(std::weak_ptr<SimulatedNetwork::Core> core, ResponseInfo response, Reward reward)
        : core_(std::move(core)), response_(std::move(response)), reward_(std::move(reward)) {}

    // Looks at this ad alone. Show can still fail while another ad holds the screen.
    bool CanShowAd() const override { return !shown_ && !destroyed_; }
    // Jobs already scheduled still run, so an ad destroyed while showing keeps the screen until
    // its time is up, but its closed event then finds no handlers.
    void Destroy() override {
        destroyed_ = true;
        this->ClearEvents();
    }
    ResponseInfo GetResponseInfo() const override { return response_; }

protected:
    void ShowWith(std::function<void(Reward)> onEarned);

    // Weak, so a loaded ad does not keep the network's state alive; once that is gone, showing
    // does nothing.
    std::weak_ptr<SimulatedNetwork::Core> core_;
    ResponseInfo response_;
    Reward reward_;
    // Both flags are atomic because CanShowAd and Destroy use them without the core's mutex.
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

// Checks whether the ad may show, claims the screen at once and schedules two jobs, one for
// opening and one for closing. Events are not raised from here; they follow on the worker at a
// later OnFrame.
template <class Base>
void SimAd<Base>::ShowWith(std::function<void(Reward)> onEarned) {
    auto core = core_.lock();
    if (!core) return;
    // The jobs hold the ad itself, so it lives until it has closed even if the game drops its
    // pointer.
    std::shared_ptr<FullScreenAd> self = this->shared_from_this();
    // Held to the end, so that testing for a free screen and claiming it are one step for two ads
    // shown from different threads.
    std::lock_guard lock(core->mutex);
    const FormatSettings& fs = core->settings.formats[this->format()];
    // Failures are scheduled too. Raising them here would run handlers under the mutex, and one
    // that called back into the network would deadlock.
    auto fail = [&](const AdError& error) {
        core->Schedule(0, [self, error] { self->failedToOpen.Raise(error); });
    };
    if (destroyed_) return fail({0, "ads", "The ad was destroyed."});
    if (shown_) return fail({0, "ads", "The ad has already been shown."});
    if (core->screen) return fail({0, "ads", "Another ad is already on screen."});
    // Set after the refusals above, so an ad turned away from a busy screen can be shown later. It
    // comes before the simulated failure, which does use the ad up.
    shown_ = true;
    if (fs.outcome == ShowOutcome::FailedToOpen) return fail(fs.showFailure);

    // Settings are copied now, so changing them during the show affects neither its length nor its
    // pause and resume, which stay a pair.
    const double showFor = core->settings.showSeconds;
    const bool pause = core->pauseWhileShowing;
    const AdValue value = core->settings.impressionValue;
    // Interstitial and app-open ads pass no callback, so a completed show must not try to call
    // one.
    const bool earns = fs.outcome == ShowOutcome::Completed && onEarned;
    // Shown at 10 with 5 show seconds, the ad closes at 15.
    core->screen = SimulatedNetwork::Screen{this->format(), core->now + showFor};
    // The core owns the jobs, so a job that held the core strongly would form a cycle.
    std::weak_ptr<SimulatedNetwork::Core> weak = core;
    core->Schedule(0, [self, weak, pause, value] {
        self->opened.Raise();
        self->impressionRecorded.Raise();
        self->paid.Raise(value);
        // Locked only after the handlers have run, because MainTask expects the mutex and handlers
        // must not run under it.
        if (auto c = weak.lock(); c && pause) {
            std::lock_guard l(c->mutex);
            c->MainTask([c] {
                if (c->hooks.onAppPause) c->hooks.onAppPause(true);
            });
        }
    });
    Reward reward = reward_;
    // With 0 show seconds this job is due together with the opening one, and its higher sequence
    // number still puts it second.
    core->Schedule(showFor, [self, weak, pause, earns, reward, onEarned = std::move(onEarned)] {
        // The reward comes before closed, so a closed handler already finds it granted.
        if (earns) onEarned(reward);
        if (auto c = weak.lock()) {
            std::lock_guard l(c->mutex);
            // The screen is freed before closed is raised, so a closed handler may show the next
            // ad straight away.
            c->screen.reset();
            if (pause)
                c->MainTask([c] {
                    if (c->hooks.onAppPause) c->hooks.onAppPause(false);
                });
        }
        self->closed.Raise();
    });
}

class SimInterstitial : public SimAd<InterstitialAd> {
public:
    using SimAd::SimAd;
    void Show() override { ShowWith(nullptr); }
};

class SimAppOpen : public SimAd<AppOpenAd> {
public:
    using SimAd::SimAd;
    void Show() override { ShowWith(nullptr); }
};

class SimRewarded : public SimAd<RewardedAd> {
public:
    using SimAd::SimAd;
    void Show(std::function<void(Reward)> onEarned) override { ShowWith(std::move(onEarned)); }
    Reward GetRewardItem() const override { return reward_; }
};

class SimRewardedInterstitial : public SimAd<RewardedInterstitialAd> {
public:
    using SimAd::SimAd;
    void Show(std::function<void(Reward)> onEarned) override { ShowWith(std::move(onEarned)); }
    Reward GetRewardItem() const override { return reward_; }
};

// A banner may be loaded again and again, and it appears once a load has succeeded and it is not
// hidden. Its jobs hold it weakly, unlike those of full-screen ads, so a banner the game drops
// gets no further events.
class SimBanner : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    SimBanner(std::weak_ptr<SimulatedNetwork::Core> core, std::string unitId, AdSize size,
              AdPosition position)
        : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position) {}

    void LoadAd(const AdRequest& request) override {
        auto core = core_.lock();
        if (!core || destroyed_) return;
        std::lock_guard lock(core->mutex);
        // Recorded before the result is decided, so failed requests are listed as well, each with
        // the configuration in force at that moment.
        core->requests.push_back(
            {AdFormat::Banner, unitId_, request.extras(), core->configuration, core->now});
        const FormatSettings& fs = core->settings.formats[AdFormat::Banner];
        std::optional<AdError> error;
        // A blank id takes precedence over the fill setting.
        if (Blank(unitId_))
            error = InvalidUnit();
        else if (!fs.fill)
            error = fs.noFill;
        AdValue value = core->settings.impressionValue;
        std::weak_ptr<SimBanner> weak = shared_from_this();
        // The result is fixed at the request and only delivered later: asked for at 2 with a
        // latency of 0.5, it arrives on the first frame at 2.5 or after.
        core->Schedule(core->settings.latencySeconds, [weak, error, value] {
            auto self = weak.lock();
            // The banner may have been dropped or destroyed while the request was under way.
            if (!self || self->destroyed_) return;
            if (error) {
                // A failed reload also takes down the ad of an earlier load.
                self->hasAd_ = false;
                self->loadFailed.Raise(*error);
                return;
            }
            self->hasAd_ = true;
            self->loaded.Raise();
            self->impressionRecorded.Raise();
            self->paid.Raise(value);
        });
    }
    // Hiding only sets a flag and keeps the loaded ad, so showing again needs no new load.
    void Show() override { hidden_ = false; }
    void Hide() override { hidden_ = true; }
    void Destroy() override {
        destroyed_ = true;
        ClearEvents();
    }
    AdSize GetAdSize() const override { return size_; }
    AdPosition GetPosition() const override { return position_; }
    const std::string& unitId() const override { return unitId_; }

    // Takes no lock, because DescribeScreen and BannersOnScreen call it while they hold the core's
    // mutex.
    bool OnScreen() const { return hasAd_ && !hidden_ && !destroyed_; }

    // A click on a banner that is not visible is ignored. The page it opens lasts as long as a
    // full-screen show, but it does not claim the screen, so a full-screen ad can still open
    // meanwhile.
    void Click() {
        auto core = core_.lock();
        if (!core || !OnScreen()) return;
        std::lock_guard lock(core->mutex);
        std::weak_ptr<SimBanner> weak = shared_from_this();
        core->Schedule(0, [weak] {
            if (auto self = weak.lock()) {
                self->clicked.Raise();
                self->opened.Raise();
            }
        });
        core->Schedule(core->settings.showSeconds, [weak] {
            if (auto self = weak.lock()) self->closed.Raise();
        });
    }

private:
    std::weak_ptr<SimulatedNetwork::Core> core_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    std::atomic<bool> hasAd_{false};
    std::atomic<bool> hidden_{false};
    std::atomic<bool> destroyed_{false};
};

}  // namespace

// ---------------------------------------------------------------- the network

SimulatedNetwork::SimulatedNetwork(SimulatedSettings settings, Hooks hooks)
    : core_(std::make_shared<Core>()) {
    core_->settings = std::move(settings);
    core_->hooks = std::move(hooks);
    // Without a game queue the network makes its own, which runs only when RunMainThreadTasks is
    // called.
    core_->mainThread =
        core_->hooks.mainThread ? core_->hooks.mainThread : std::make_shared<engine::DispatchQueue>();
    // The worker shares ownership of the core. Its start hook runs before any callback, so
    // callbacks find the thread already set up.
    worker_ = std::thread([core = core_] {
        if (core->hooks.onWorkerStart) core->hooks.onWorkerStart();
        std::unique_lock lock(core->mutex);
        for (;;) {
            // Only a new tick or a stop gets past this wait; a newly scheduled job alone does not,
            // so nothing runs between frames.
            core->cv.wait(lock, [&] { return core->stop || core->ticksAsked > core->ticksDone; });
            if (core->stop) break;
            // Only what is due at the time handed over; what a callback schedules now waits
            // for the next frame, so the order never depends on thread timing.
            std::vector<Core::Job> due;
            // Jobs still in the future move to the front and stay; the due ones behind them are
            // moved out and erased. The tiny margin lets a job count as due despite rounding in
            // the sum that made its due time.
            auto split = std::stable_partition(core->jobs.begin(), core->jobs.end(),
                                               [&](const Core::Job& j) { return j.due > core->now + 1e-9; });
            std::move(split, core->jobs.end(), std::back_inserter(due));
            core->jobs.erase(split, core->jobs.end());
            // Jobs numbered 2, 3 and 4 that are due at 1.0, 1.0 and 0.5 run in the order 4, 2, 3.
            std::sort(due.begin(), due.end(), [](const Core::Job& a, const Core::Job& b) {
                return a.due != b.due ? a.due < b.due : a.seq < b.seq;
            });
            // Callbacks load and show ads, which takes this mutex, so it has to be free while they
            // run.
            lock.unlock();
            for (auto& job : due) {
                // An exception leaving the thread would end the program; caught here, it costs one
                // job and the rest of the batch still runs.
                try {
                    job.run();
                } catch (const std::exception& ex) {
                    core->Report(std::string("An ad network callback failed: ") + ex.what());
                } catch (...) {
                    core->Report("An ad network callback failed");
                }
            }
            due.clear();  // the callbacks' captures go while the worker still owns them
            lock.lock();
            // Raised only after the callbacks, since it is what lets OnFrame return.
            core->ticksDone = core->ticksAsked;
            core->cv.notify_all();
        }
    });
    workerId_ = worker_.get_id();
}

// Stops the worker after the batch it is on, then discards the jobs that are left without running
// them. It must not run on the worker, which cannot join itself.
SimulatedNetwork::~SimulatedNetwork() {
    {
        std::lock_guard lock(core_->mutex);
        core_->stop = true;
        core_->cv.notify_all();
    }
    // The mutex is already released here; the worker needs it to notice the stop.
    worker_.join();
    std::vector<Core::Job> jobs;
    {
        std::lock_guard lock(core_->mutex);
        // Swapped out so that the captures are destroyed after the mutex is released, at the end
        // of the destructor.
        jobs.swap(core_->jobs);
    }
    // Work on a queue of its own holds the core; the game's queue runs or drops its own.
    if (!core_->hooks.mainThread) core_->mainThread->TakeAll();
}

void SimulatedNetwork::OnFrame(double seconds) {
    if (std::this_thread::get_id() == workerId_) return;  // a callback cannot wait for itself
    std::unique_lock lock(core_->mutex);
    // The clock never goes back: at 5.0, a frame that reports 4.8 leaves it at 5.0.
    core_->now = std::max(core_->now, seconds);
    // Uses the worker's own margin, so both agree on what is due, and a frame with nothing due
    // never waits for the other thread.
    bool anyDue = std::any_of(core_->jobs.begin(), core_->jobs.end(),
                              [&](const Core::Job& j) { return j.due <= core_->now + 1e-9; });
    if (!anyDue) return;
    std::uint64_t tick = ++core_->ticksAsked;
    core_->cv.notify_all();
    // Waiting releases the mutex, which the worker needs to collect the jobs. Testing stop as well
    // keeps a caller from hanging during shutdown.
    core_->cv.wait(lock, [&] { return core_->ticksDone >= tick || core_->stop; });
}

void SimulatedNetwork::RunOnMainThread(std::function<void()> task) {
    std::lock_guard lock(core_->mutex);
    core_->MainTask(std::move(task));
}

// Works through the batch taken at the start. A task that throws is reported and the next one
// still runs.
void SimulatedNetwork::RunMainThreadTasks() {
    for (auto& task : core_->mainThread->TakeAll()) {
        try {
            if (task.work) task.work();
        } catch (const std::exception& ex) {
            core_->Report(std::string("An ad network main-thread task failed: ") + ex.what());
        } catch (...) {
            core_->Report("An ad network main-thread task failed");
        }
    }
}

// The call is counted at once, while the status arrives on the worker after the latency and
// reports every adapter as ready.
void SimulatedNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    std::lock_guard lock(core_->mutex);
    core_->initializeCalls++;
    core_->Schedule(core_->settings.latencySeconds, [onComplete = std::move(onComplete)] {
        InitializationStatus status;
        for (const char* adapter :
             {"consent-flag", "gdpr-privacy-string", "privacy-flags", "consent-metadata"})
            status.adapters[adapter] = {true, "Ready (simulated)"};
        if (onComplete) onComplete(status);
    });
}

void SimulatedNetwork::SetRequestConfiguration(const RequestConfiguration& configuration) {
    std::lock_guard lock(core_->mutex);
    core_->configuration = configuration;
}

RequestConfiguration SimulatedNetwork::GetRequestConfiguration() const {
    std::lock_guard lock(core_->mutex);
    return core_->configuration;
}

// Each show reads this when it starts, so a change does not touch an ad already on screen.
void SimulatedNetwork::SetAppPauseWhileShowing(bool pause) {
    std::lock_guard lock(core_->mutex);
    core_->pauseWhileShowing = pause;
}

bool SimulatedNetwork::appPauseWhileShowing() const {
    std::lock_guard lock(core_->mutex);
    return core_->pauseWhileShowing;
}

// The common path of all full-screen loads: record the request, decide the result now and deliver
// it after the latency. The completion gets either an ad or an error, never both, and the ad
// object is made only at delivery.
template <class Ad, class Sim>
void SimulatedNetwork::Load(AdFormat format, const std::string& unitId, const AdRequest& request,
                            LoadCompletion<Ad> done) {
    std::lock_guard lock(core_->mutex);
    core_->requests.push_back({format, unitId, request.extras(), core_->configuration, core_->now});
    const FormatSettings& fs = core_->settings.formats[format];
    std::optional<AdError> error;
    if (Blank(unitId))
        error = InvalidUnit();
    else if (!fs.fill)
        error = fs.noFill;
    ResponseInfo response = core_->NextResponse(format);
    Reward reward = core_->settings.reward;
    std::weak_ptr<Core> weak = core_;
    core_->Schedule(core_->settings.latencySeconds, [weak, error, response, reward, done = std::move(done)] {
        if (!done) return;
        if (error) return done(nullptr, error);
        done(std::make_shared<Sim>(weak, response, reward), std::nullopt);
    });
}

void SimulatedNetwork::LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                        LoadCompletion<InterstitialAd> done) {
    Load<InterstitialAd, SimInterstitial>(AdFormat::Interstitial, unitId, request, std::move(done));
}

void SimulatedNetwork::LoadRewarded(const std::string& unitId, const AdRequest& request,
                                    LoadCompletion<RewardedAd> done) {
    Load<RewardedAd, SimRewarded>(AdFormat::Rewarded, unitId, request, std::move(done));
}

void SimulatedNetwork::LoadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                                LoadCompletion<RewardedInterstitialAd> done) {
    Load<RewardedInterstitialAd, SimRewardedInterstitial>(AdFormat::RewardedInterstitial, unitId, request,
                                                          std::move(done));
}

void SimulatedNetwork::LoadAppOpen(const std::string& unitId, const AdRequest& request,
                                   LoadCompletion<AppOpenAd> done) {
    Load<AppOpenAd, SimAppOpen>(AdFormat::AppOpen, unitId, request, std::move(done));
}

// The caller owns the banner, and nothing is visible until LoadAd succeeds. Expired entries are
// dropped here, so the list does not grow with every banner ever made.
std::shared_ptr<BannerView> SimulatedNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                           AdPosition position) {
    auto banner = std::make_shared<SimBanner>(core_, unitId, size, position);
    std::lock_guard lock(core_->mutex);
    std::erase_if(core_->banners, [](const std::weak_ptr<BannerView>& b) { return b.expired(); });
    core_->banners.push_back(banner);
    return banner;
}

// The height follows from the width and is held between 32 and 90. A width of 400 gives 60 in
// portrait, and 25 raised to 32 in landscape; a width of 800 gives 120 cut to 90, and 50.
AdSize SimulatedNetwork::AnchoredAdaptiveBannerSize(ScreenOrientation orientation, int width) {
    std::lock_guard lock(core_->mutex);
    bool landscape =
        orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
    // Taking the longer or shorter side makes the order in the settings irrelevant: 1280 by 720
    // and 720 by 1280 both give 1280 for landscape.
    int screen = landscape ? std::max(core_->settings.screenWidth, core_->settings.screenHeight)
                           : std::min(core_->settings.screenWidth, core_->settings.screenHeight);
    // FullWidth is tested before clamping, which would treat it as an ordinary width. On a screen
    // of 720, a request for 900 becomes 720.
    int w = width == AdSize::FullWidth ? screen : std::clamp(width, 0, screen);
    // Landscape banners stay low so that they leave the game its view.
    int h = std::clamp(static_cast<int>(std::lround(w * (landscape ? 0.0625 : 0.15))), 32, 90);
    return {w, h, true};
}

std::string SimulatedNetwork::DescribeScreen() const {
    std::lock_guard lock(core_->mutex);
    std::string out;
    if (core_->screen) {
        char left[32];
        // Closing at 15 with the clock at 12.34 reads 2.7. The floor of 0 covers an ad whose time
        // has passed while its closing job has not yet run.
        std::snprintf(left, sizeof left, "%.1f", std::max(0.0, core_->screen->closesAt - core_->now));
        out += "an ad is on screen: " + std::string(ToString(core_->screen->format)) + " (closes in " + left +
               " s)";
    }
    for (const auto& weak : core_->banners) {
        // The static cast holds because CreateBanner alone adds to the list, and it adds only
        // SimBanner objects.
        auto b = std::static_pointer_cast<SimBanner>(weak.lock());
        if (!b || !b->OnScreen()) continue;
        if (!out.empty()) out += "\n";
        out += "banner at the " + std::string(ToString(b->GetPosition())) + " (" + b->GetAdSize().ToString() +
               ")";
    }
    return out;
}

SimulatedSettings SimulatedNetwork::settings() const {
    std::lock_guard lock(core_->mutex);
    return core_->settings;
}

void SimulatedNetwork::SetSettings(SimulatedSettings settings) {
    std::lock_guard lock(core_->mutex);
    core_->settings = std::move(settings);
}

// Read when a load is requested, so a load already under way keeps its result.
void SimulatedNetwork::SetFill(AdFormat format, bool fill) {
    std::lock_guard lock(core_->mutex);
    core_->settings.formats[format].fill = fill;
}

// Read when an ad is shown, so it also applies to ads that are already loaded.
void SimulatedNetwork::SetOutcome(AdFormat format, ShowOutcome outcome) {
    std::lock_guard lock(core_->mutex);
    core_->settings.formats[format].outcome = outcome;
}

// Jobs already scheduled keep their due times.
void SimulatedNetwork::SetLatency(double seconds) {
    std::lock_guard lock(core_->mutex);
    core_->settings.latencySeconds = std::max(0.0, seconds);
}

void SimulatedNetwork::SetShowSeconds(double seconds) {
    std::lock_guard lock(core_->mutex);
    core_->settings.showSeconds = std::max(0.0, seconds);
}

// Changes the text only; the message is used when fill is off and the unit id is not blank.
void SimulatedNetwork::SetLoadError(AdFormat format, std::string message) {
    std::lock_guard lock(core_->mutex);
    core_->settings.formats[format].noFill.message = std::move(message);
}

void SimulatedNetwork::SetShowError(AdFormat format, std::string message) {
    std::lock_guard lock(core_->mutex);
    core_->settings.formats[format].showFailure.message = std::move(message);
}

std::vector<LoadRecord> SimulatedNetwork::Requests() const {
    std::lock_guard lock(core_->mutex);
    return core_->requests;
}

// Counts attempts, including those that fail.
int SimulatedNetwork::CountRequests(AdFormat format) const {
    std::lock_guard lock(core_->mutex);
    return static_cast<int>(std::count_if(core_->requests.begin(), core_->requests.end(),
                                          [format](const LoadRecord& r) { return r.format == format; }));
}

int SimulatedNetwork::initializeCalls() const {
    std::lock_guard lock(core_->mutex);
    return core_->initializeCalls;
}

// Set from the moment Show succeeds, before opened is raised, until the closing job runs. A show
// that fails never sets it.
std::optional<SimulatedNetwork::Screen> SimulatedNetwork::OnScreen() const {
    std::lock_guard lock(core_->mutex);
    return core_->screen;
}

int SimulatedNetwork::BannersOnScreen() const {
    std::lock_guard lock(core_->mutex);
    int n = 0;
    for (const auto& weak : core_->banners)
        if (auto b = std::static_pointer_cast<SimBanner>(weak.lock()); b && b->OnScreen()) ++n;
    return n;
}

double SimulatedNetwork::now() const {
    std::lock_guard lock(core_->mutex);
    return core_->now;
}

// A banner from another implementation fails the cast and is ignored.
void SimulatedNetwork::ClickBanner(BannerView& banner) {
    if (auto* sim = dynamic_cast<SimBanner*>(&banner)) sim->Click();
}

}  // namespace ads
