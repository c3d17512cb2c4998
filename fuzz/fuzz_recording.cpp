// A store of any keys and values, written into a recording and replayed: the replay must give
// the same store, and nothing the values hold may run as a command.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <variant>

#include "app/ScenarioRunner.h"
#include "app/SessionRecorder.h"
#include "fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"

namespace {
// NaN never equals itself, so two NaN floats count as the same value here; otherwise a faithful
// replay would look like a mismatch. The alternative matters too: int 1 and float 1 differ.
bool Same(const engine::PrefValue& a, const engine::PrefValue& b) {
    const auto* fa = std::get_if<float>(&a);
    const auto* fb = std::get_if<float>(&b);
    if (fa && fb && std::isnan(*fa)) return std::isnan(*fb);
    return a == b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    FuzzedDataProvider in(data, size);
    auto store = engine::PrefStore::InMemory();
    // Reading a key takes at least one byte while any remain, so the loop ends. A key may come
    // again, even with another type.
    while (in.remaining_bytes() > 0) {
        const std::string key = in.ConsumeRandomLengthString(48);
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                store->SetInt(key, in.ConsumeIntegral<std::int32_t>());
                break;
            case 1:
                store->SetFloat(key, in.ConsumeFloatingPoint<float>());
                break;
            default:
                store->SetString(key, in.ConsumeRandomLengthString(96));
                break;
        }
    }
    const auto file = content.dir() / "session.scn";
    {
        // The recorded session runs on the filled store, and this block ends it before the replay
        // reads the file.
        engine::Engine session(engine::EngineOptions{.contentDir = {}, .prefs = store.get()});
        castaway::SessionRecorder recorder;
        std::string why;
        if (!recorder.Open(file, why)) abort();
        recorder.Begin(session);
        recorder.Frame(1.0f / 60.0f);
        recorder.Close();
    }
    // It starts empty, so whatever it holds after the run came from the recording.
    auto replayed = engine::PrefStore::InMemory();
    engine::Engine replay(engine::EngineOptions{.contentDir = {}, .prefs = replayed.get()});
    replay.log.enabled = false;
    std::ostringstream out;
    castaway::ScenarioRunner runner(replay, out);
    if (runner.RunFile(file) != 0) abort();
    const auto& want = store->Entries();
    const auto& got = replayed->Entries();
    // Equal sizes are checked first because the paired walk below tests only one iterator for its
    // end. The walk also relies on both stores listing their entries in the same order.
    if (want.size() != got.size()) abort();
    for (auto a = want.begin(), b = got.begin(); a != want.end(); ++a, ++b)
        if (a->first != b->first || !Same(a->second, b->second)) abort();
    return 0;
}
