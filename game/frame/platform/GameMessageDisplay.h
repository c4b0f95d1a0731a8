#pragma once
// Messages for the player: a first-in-first-out queue that survives scene changes. Each scene
// that shows messages carries a panel (this component on a UI canvas) that takes them off one at
// a time: the panel slides in from the right in 1 s of real time, holds the text for its
// duration in game time and slides back out in 1 s. With no panel the messages simply wait for
// the next scene's.

#include <deque>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/GameServices.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameMessageDisplay : public engine::Behaviour {
 public:
  struct PendingMessage {
    std::string msg;
    float displayDuration = 4.0f;  // s of game time on screen
  };

  // Never fails, with or without a panel in the scene.
  static void AddMessage(const std::string& msg);
  static std::deque<PendingMessage>& pendingMessages();
  // The last panel made, while it lives; else the first one among the loaded objects.
  static GameMessageDisplay* Instance();

  // Set by the scene; when left empty the children "Panel" and "Panel/Label" are taken.
  engine::Ref<engine::RectTransform> Panel;
  engine::Ref<engine::Text> messageLabel;
  engine::Vec2 InPosition{0.0f};
  engine::Vec2 OutPosition{0.0f};
  bool isShowingMessage = false;

  void Awake() override;
  void Update() override;
  // Shows `message` for `duration` s of game time, from the hidden place.
  void ActivateWithMessage(const std::string& message, float duration);

 private:
  engine::Routine ShowMessage(float duration);
  engine::Routine Slide(engine::Vec2 from, engine::Vec2 to);
  // A handle: it reads empty once its panel has gone with its scene.
  static inline const WorldLocal<engine::Ref<GameMessageDisplay>> _instance;
};

}  // namespace game
