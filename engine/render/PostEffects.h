#pragma once
// Camera effects a scene can switch on and off. The renderer draws none of them yet: each is its
// switch (the component's enabled flag) and, for ambient occlusion, the settings a scene chooses
// by quality level, kept on the component for the renderer that will read them.

#include "engine/core/Object.h"

namespace engine {

class AmbientOcclusionEffect : public Behaviour {
 public:
  // How many samples each pixel takes, from cheapest to dearest.
  enum class SampleCount { VeryLow = 0, Low = 1, Medium = 2, High = 3, Ultra = 4 };

  SampleCount sampleCount = SampleCount::Medium;
  float cutoffDistance = 150.0f;  // m from the camera beyond which nothing is darkened
  int downsampling = 1;           // 1 full resolution, 2 half, ...
  bool blur = true;               // Smooths the occlusion before it is applied
};

class BloomEffect : public Behaviour {};
class ColorGradingEffect : public Behaviour {};

// The renderer's feature class, for logs: the desktop renderer has one.
inline constexpr int kGraphicsTier = 1;

}  // namespace engine
