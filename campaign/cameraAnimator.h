#pragma once

#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace castaway {

// On the animated camera of an island's opening flight: its last animation event hands the
// view back to the island's director.
class cameraAnimator : public engine::Component {
public:
    static constexpr std::string_view TypeName = "cameraAnimator";
    static void Reflect(engine::TypeBuilder<cameraAnimator>& t);

    bool island_1 = false;
    bool island_2 = false;

    void OnAnimationComplete();
};

}  // namespace castaway
