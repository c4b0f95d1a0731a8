#pragma once
// A world-space text that fades in, then out at once: BeginFade sets the text every fading text
// shows (the fade's values are shared by all of them).

#include <string>

#include "engine/core/Object.h"
#include "game/GameServices.h"

namespace engine {
class TextMesh;
}

namespace game {

class TextFade : public engine::Behaviour {
 public:
  struct Shared {
    std::string stringToDisplay;
    float textAlpha = 0.0f;  // 0..1
    bool isFadingIn = false;
    bool isFadingOut = false;
  };
  static inline const WorldLocal<Shared> shared;

  // Starts a fade of `value`; the time is not used (the fade's pace is fixed).
  static void BeginFade(const std::string& value, float time);

  engine::Ref<engine::TextMesh> textMesh;  // Set by the scene; else the mesh on this object

  void Start() override;
  void Update() override;
};

}  // namespace game
