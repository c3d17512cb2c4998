#pragma once

namespace engine {
class Object;
}

namespace survival {

// Makes `object` the first child of its parent (drawn behind its siblings), keeping every
// object's activation. The other children move behind it in their order.
void MoveToFirstSibling(engine::Object& object);

}  // namespace survival
