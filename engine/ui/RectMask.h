#pragma once
// Clips what the objects below this one draw to this object's rectangle (on screen, the box
// around its corners): text scrolling through a window, a panel's contents sliding out of it.
// The object's own graphics are not clipped. Masks inside masks clip to the overlap.

#include "engine/core/Object.h"

namespace engine {

class RectMask : public Behaviour {};

}  // namespace engine
