// The build list: the scenes in build order.
#include "fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    content.Put("scenes/build.json", data, size);
    engine::Engine e{engine::EngineOptions{.contentDir = content.dir()}};
    e.log.enabled = false;
    // Asks for four indices however many scenes the list holds, so look-ups past its end, and file
    // look-ups for whatever name they return, are tried too.
    if (e.scenes().LoadBuildList())
        for (int i = 0; i < 4; ++i) (void)e.scenes().FileOf(e.scenes().NameOfBuildIndex(i));
    return 0;
}
