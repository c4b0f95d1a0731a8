/*
 * Picks a colour number from the save or the running replay and copies that colour onto the body's
 * material. Load chooses the number and SetColor checks and paints it; the random draw goes
 * through the save and then Load.
 */
#include "game/frontend/garage/LoadCarColor.h"

#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/garage/CarColorStrings.h"
#include "game/play/ReplayManager.h"

namespace game {

void LoadCarColor::Load() {
  if (isGhost) return;
  int color = SaveGame::GetInt("SELECTED_COLOR", 0);
  if (const ReplayManager::ReplayData* replay = ReplayManager::Instance().PlaybackData()) color = replay->carColor;
  SetColor(color);
}

void LoadCarColor::SetColor(int colorIdx) {
  if (!CarColorStrings::IsColor(colorIdx)) {
    BrimbleDebug::LogWarning("No car colour {0}: colour 0 is used", colorIdx);
    colorIdx = 0;
  }
  // A missing renderer or paint is logged and leaves the body as it is.
  engine::MeshRenderer* body = GetComponent<engine::MeshRenderer>();
  if (!body) {
    BrimbleDebug::Log("Car body mesh is null");
    return;
  }
  std::string path = CarColorStrings::MaterialPath(colorIdx);
  std::shared_ptr<engine::Material> paint = engine::Materials::Find(path);
  if (!paint) {
    BrimbleDebug::LogWarning("No material {0}: the body keeps its colour", path);
    return;
  }
  // The body's own copy: another car with the same base material keeps its colour.
  body->material()->color = paint->color;
}

void LoadCarColor::LoadAndSaveRandomColor() {
  int saved = SaveGame::GetInt("SELECTED_COLOR", 0);
  int color = saved;
  while (color == saved) color = engine::Random::Range(0, CarColorStrings::GetNumColors() + 1);
  // Stored before Load, which reads the save. While a replay plays back, Load still paints the
  // replay's colour, and the drawn one stays in the save.
  SaveGame::SetInt("SELECTED_COLOR", color);
  SaveGame::Save();
  Load();
}

}  // namespace game
