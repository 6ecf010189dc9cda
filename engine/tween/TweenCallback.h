// The callback types of the tweening library. Callables of up to 48 bytes
// (a std::function, or a lambda holding a few references and numbers) are
// kept inside the tween record, so filing one allocates nothing.
#pragma once

#include "engine/tween/InplaceFunction.h"

namespace engine {

using TweenCallback = InplaceFunction<void(), 48>;
using FloatGetter = InplaceFunction<float(), 32>;
using FloatSetter = InplaceFunction<void(float), 32>;

}  // namespace engine
