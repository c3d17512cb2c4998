/*
 * Each Add is instantiated on a complete component type, so the component headers are included
 * here and callers need only the forward-declared registry.
 */
#include "platform/engine/MediaTypes.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AudioListener.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Renderer.h"

namespace engine {

void RegisterMediaTypes(TypeRegistry& registry) {
    registry.Add<Animator>();
    registry.Add<AudioSource>();
    registry.Add<AudioListener>();
    registry.Add<ParticleSystem>();
    registry.Add<Renderer>();
}

}  // namespace engine
