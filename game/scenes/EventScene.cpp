#include "game/scenes/EventScene.h"

#include <filesystem>
#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/GameServices.h"
#include "game/frame/controls/TouchControls.h"
#include "game/frame/helpers/BrimbleDebug.h"
#include "game/frame/input/VibrationSingleton.h"
#include "game/frame/text/LocalizeMe.h"
#include "game/frame/text/Localization.h"
#include "game/play/car/PlayerManager.h"
#include "game/play/hud/BonusDisplay.h"
#include "game/play/hud/ShakeText.h"
#include "game/play/camera/MainCameraRig.h"
#include "game/play/replay/ReplayOverlayBuilder.h"
#include "game/play/session/GameEntryPoint.h"
#include "game/play/session/LevelInitializer.h"
#include "game/play/session/LevelManager.h"
#include "game/play/track/TrackBuilder.h"
#include "game/play/track/TrackData.h"
#include "game/scenes/EventScreens.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

// The last refusal of a track file, kept by the world.
const WorldLocal<std::string> lastError;

std::string& Error() { return *lastError; }

engine::Text* Label(engine::World& world, const char* name, engine::Transform* parent, Vec2 size, Vec2 position,
                    const char* text, float fontSize) {
  engine::RectTransform* rect = engine::CreateUiObject(world, name, parent, size, position);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = Vec4(1.0f);
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

}  // namespace

void EventScene::BuildFrame(engine::World& world, Leaderboard board, const TrackData* track, bool visuals) {
  // The text object first, so the HUD's captions read the table when an event is started on its
  // own (from the command line or a test); after the front end the first scene's one serves.
  if (!Localization::i) BuildTextObject(world);
  LevelInitializers::AddFor(world.CreateObject("LevelInitializer"), static_cast<int>(board));

  // The HUD: laps or time.
  engine::Canvas* hud = engine::CreateCanvas(world, "InGameOverlay");
  engine::RectTransform* canvas = engine::CreateUiObject(world, "Canvas", &hud->transform(), {1920.0f, 1080.0f});
  engine::RectTransform* safe = engine::CreateUiObject(world, "SafeRegionScale", &canvas->transform(), {1920.0f, 1080.0f});
  engine::RectTransform* laps = engine::CreateUiObject(world, "TimeLaps", &safe->transform(), {320.0f, 120.0f},
                                                       {-760.0f, 440.0f});
  Label(world, "label", &laps->transform(), {320.0f, 50.0f}, {0.0f, 30.0f}, "", 36.0f);
  Label(world, "GUI_Laps_Time", &laps->transform(), {320.0f, 70.0f}, {0.0f, -25.0f}, "", 60.0f);
  engine::RectTransform* gear = engine::CreateUiObject(world, "GearDisplay", &safe->transform(), {120.0f, 120.0f},
                                                       {840.0f, -440.0f});
  Label(world, "label", &gear->transform(), {120.0f, 120.0f}, {0.0f, 0.0f}, "", 72.0f);
  gear->gameObject()->SetActive(false);
  // The banked total at the top, the open combo under it (it shakes when idle and slides out
  // when banked).
  Label(world, "GUI_Points", &safe->transform(), {900.0f, 90.0f}, {0.0f, 470.0f}, "", 72.0f);
  engine::Text* combo = Label(world, "GUI_Points_Added", &safe->transform(), {900.0f, 70.0f}, {0.0f, 395.0f}, "", 54.0f);
  combo->gameObject()->AddComponent<ShakeText>();
  // The HUD stays active until the screen switch hides it in the first frame: the HUD finds its
  // labels when the scene root starts, and lookups see active objects only.

  // The wrong-way sign with its countdown digits, inside the overlay the game-over screens hide.
  // The direction checker's countdown finds it and keeps it hidden until the car turns round.
  engine::Canvas* warnings = engine::CreateCanvas(world, "WarningGameOverlay");
  engine::RectTransform* warningHud =
      engine::CreateUiObject(world, "WarningGameHUD", &warnings->transform(), {1920.0f, 1080.0f});
  engine::RectTransform* sign =
      engine::CreateUiObject(world, "Warning", &warningHud->transform(), {560.0f, 260.0f}, {0.0f, 180.0f});
  sign->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.80f, 0.05f, 0.05f, 0.92f);
  engine::RectTransform* wrongWay =
      engine::CreateUiObject(world, "WrongDirection", &sign->transform(), {560.0f, 260.0f}, {0.0f, 0.0f});
  Label(world, "caption", &wrongWay->transform(), {540.0f, 90.0f}, {0.0f, 70.0f}, "txt_wrong_way", 60.0f)
      ->gameObject()
      ->AddComponent<LocalizeMe>();
  Label(world, "timer", &wrongWay->transform(), {540.0f, 140.0f}, {0.0f, -45.0f}, "", 120.0f)->color =
      Vec4(1.0f, 0.92f, 0.2f, 1.0f);
  sign->gameObject()->SetActive(false);

  // The pre-game and post-game screen, countdown, pause screen, banner and message panel.
  engine::GameObject* play = EventScreens::Build(world);

  ReplayOverlayBuilder::Build(world);

  auto* events = world.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
  events->firstSelectedGameObject = play;

  // Touch controls, and the rumble service for an event started on its own (after the entry
  // scene its kept one serves and this copy removes itself).
  TouchControls::Build(world, false);
  BuildVibrationObject(world);

  // The light and sky of the track's style (a night style keeps both dark: the headlights
  // light the road). The ambient light belongs to the scene, so the menu after a night event
  // is lit as before.
  TrackStyle style;
  if (track) style = track->look;
  if (visuals) {
    engine::GameObject* sun = world.CreateObject("Directional Light");
    sun->AddComponent<engine::Light>()->intensity = style.sun;
    sun->transform().SetEulerAngles({55.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::SceneLighting>()->ambientColor = Vec4(style.ambient, 1.0f);
  }
  MainCameraPlacement placement;
  if (track) placement = {track->cameraHeight, track->cameraX, track->cameraBack, track->cameraRotation};
  engine::GameObject* camera = MainCameraRig::Build(world, placement);
  auto* cam = camera->GetComponent<engine::Camera>();
  cam->backgroundColor = Vec4(style.sky, 1.0f);
  camera->AddComponent<engine::BlurEffect>()->SetEnabled(false);
  // The listener hears the scene from the camera; the pause screen muffles it with the filter.
  camera->AddComponent<engine::AudioListener>();
  camera->AddComponent<engine::AudioLowPassFilter>()->SetEnabled(false);
  // The award pop-ups float in front of the camera, above the car.
  engine::GameObject* bonus = world.CreateObject("BonusDisplay", &camera->transform());
  bonus->transform().SetLocalPosition({0.0f, 2.2f, 14.0f});
  for (auto [name, y, size, colour] : {std::tuple{"Bonus", 0.0f, 1.3f, Vec4(1.0f, 0.85f, 0.2f, 1.0f)},
                                       std::tuple{"Trick", -1.5f, 0.9f, Vec4(1.0f, 1.0f, 1.0f, 1.0f)}}) {
    engine::GameObject* text = world.CreateObject(name, &bonus->transform());
    text->transform().SetLocalPosition({0.0f, y, 0.0f});
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->characterSize = size;
    mesh->anchor = engine::TextAnchor::MiddleCenter;
    mesh->alignment = engine::TextAlignment::Center;
    mesh->color = colour;
  }
  bonus->AddComponent<BonusDisplay>();

  world.CreateObject("GameEntryPoint")->AddComponent<GameEntryPoint>();
}

bool EventScene::Build(engine::World& world, Leaderboard board) {
  return BuildFromFile(world, board, TrackFileOf(board));
}

bool EventScene::BuildFromFile(engine::World& world, Leaderboard board, const std::filesystem::path& file) {
  Error().clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;  // An empty stage until the track exists
  TrackError error;
  std::optional<TrackData> track = LoadTrackFile(file, error);
  if (!track) {
    Error() = error.Text();
    BrimbleDebug::LogError("Track data refused: {0}", Error());
    return false;
  }
  if (track->noEvent || track->event != board) {
    Error() = file.string() + ": /event: names another event than its file";
    BrimbleDebug::LogError("Track data refused: {0}", Error());
    return false;
  }
  TrackBuilder::Build(world, *track, true);
  BuildFrame(world, board, &*track, true);
  return true;
}

const std::string& EventScene::LastError() { return Error(); }

}  // namespace game
