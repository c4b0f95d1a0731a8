/*
 * Awake settles once which label the object has, and Read, Write and Centred test the two
 * references in that same order, so the routine never needs to know the kind. Refresh then loops
 * for good: wait, check the game state, write a padded text, and put the kept one back at the end
 * of the frame.
 */
#include "game/frame/text/TextAtlasHack.h"

#include "engine/ui/Text.h"
#include "game/play/GameStates.h"
#include "game/frame/text/LocalizeMe.h"

namespace game {

void TextAtlasHack::Awake() {
  if (engine::Text* text = GetComponent<engine::Text>()) {
    label = text;
  } else if (engine::Component* mesh = FindTextMesh(*gameObject())) {
    textMesh = mesh;
  }
  StartRoutine(Refresh());
}

engine::Routine TextAtlasHack::Refresh() {
  while (true) {
    co_await engine::WaitSeconds{2.0f};
    // This skip and the next go back to the wait at the top, so a pass with nothing to do still
    // gives up control for 2 s.
    if (!label && !textMesh) continue;
    if (GameStates::currentState != GameStates::PREGAME && GameStates::currentState != GameStates::GAME_OVER) continue;
    const std::string kept = Read();
    const std::string padded = Centred() ? " " + kept + " " : kept + " ";
    Write(padded);
    co_await engine::EndOfFrame{};
    // Text set by other code during the frame (a score, a rank) is not undone.
    if (Read() == padded) Write(kept);
  }
}

std::string TextAtlasHack::Read() const {
  if (engine::Text* text = label.get()) return text->text;
  if (engine::Component* mesh = textMesh.get()) return TextMeshText(*mesh);
  return {};
}

void TextAtlasHack::Write(std::string value) {
  if (engine::Text* text = label.get()) {
    text->SetText(std::move(value));
  } else if (engine::Component* mesh = textMesh.get()) {
    SetTextMeshText(*mesh, std::move(value));
  }
}

bool TextAtlasHack::Centred() const {
  if (engine::Text* text = label.get()) {
    return text->alignment == engine::TextAnchor::UpperCenter || text->alignment == engine::TextAnchor::MiddleCenter ||
           text->alignment == engine::TextAnchor::LowerCenter;
  }
  if (engine::Component* mesh = textMesh.get()) return TextMeshCentred(*mesh);
  return false;
}

}  // namespace game
