// A terrain heightmap.
#include "fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Terrain.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one content directory serves the calls of the whole process, while the engine
    // below is built anew for each input.
    static fuzzing::Content content({});
    content.Put("terrain/fuzz.json", data, size);
    engine::Engine e{engine::EngineOptions{.contentDir = content.dir()}};
    e.log.enabled = false;
    physics::RegisterPhysicsTypes(e.registry);
    auto* terrain = e.CreateObject("Ground")->Add<physics::Terrain>();
    // Input that LoadHeightmap rejects ends the run without a step.
    if (terrain && terrain->LoadHeightmap("fuzz")) e.Step();
    return 0;
}
