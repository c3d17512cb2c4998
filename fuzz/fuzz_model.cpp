// A model file: read, then built and posed, since a model that loads must also build.
#include "fuzz/FuzzContent.h"
#include "platform/engine/Engine.h"
#include "platform/models/ModelLibrary.h"
#include "platform/models/ModelMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::Content content({});
    content.Put("models/fuzz.json", data, size);
    engine::Engine e{engine::EngineOptions{.contentDir = content.dir()}};
    e.log.enabled = false;
    if (const models::Model* m = models::ModelLibrary::Of(e).Get("fuzz")) {
        models::ModelMesh mesh = models::BuildMesh(*m, 7);
        models::ModelMesh posed;
        models::PoseMesh(*m, mesh,
                         std::vector<engine::Quat>(m->joints.size(), engine::Quat::Euler(30, 0, 10)), posed);
        (void)models::SimplifyMesh(mesh, 0.3f);
    }
    return 0;
}
