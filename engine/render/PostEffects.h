#pragma once
// Camera effects a scene can switch on and off. The renderer draws none of them yet: the scenes
// that carry them switch them off, so each is only its switch (the component's enabled flag).

#include "engine/core/Object.h"

namespace engine {

class AmbientOcclusionEffect : public Behaviour {};
class BloomEffect : public Behaviour {};
class ColorGradingEffect : public Behaviour {};

// The renderer's feature class, for logs: the desktop renderer has one.
inline constexpr int kGraphicsTier = 1;

}  // namespace engine
