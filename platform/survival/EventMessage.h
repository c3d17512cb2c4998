#pragma once

#include "platform/engine/Signal.h"

namespace survival {

// A broadcast: sending calls every listener with the arguments (none or one in practice). The
// engine's signal under the framework's word for raising it; a copy starts without listeners.
template <class... Args>
class EventMessage : public engine::Signal<const Args&...> {
public:
    void Send(const Args&... args) const { this->Raise(args...); }
};

}  // namespace survival
