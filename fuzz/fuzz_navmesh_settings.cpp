// A scene's "navigation" settings of any values, and a walkable floor of any size up to a long
// strip: the build must finish (or refuse) quickly, never run on without end.
#include <fuzzer/FuzzedDataProvider.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/StaticGeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const float length = in.ConsumeFloatingPointInRange(0.1f, 9000.0f);
    const float width = in.ConsumeFloatingPointInRange(0.1f, 8.0f);
    nlohmann::json settings;
    std::string error;
    if (!engine::SceneBuilder::ParseJson("settings", in.ConsumeRemainingBytesAsString(), settings, error))
        return 0;
    engine::Log log;
    log.enabled = false;
    const auto s = navigation::NavMeshSettings::FromSceneSettings(settings, log);
    physics::TriangleSoup soup;
    soup.vertices = {{-length / 2, 0, -width / 2},
                     {length / 2, 0, -width / 2},
                     {length / 2, 0, width / 2},
                     {-length / 2, 0, width / 2}};
    soup.indices = {0, 2, 1, 0, 3, 2, 0, 1, 2, 0, 2, 3};  // both faces: one of them looks up
    navigation::NavMesh::Build(soup, s, error);
    return 0;
}
