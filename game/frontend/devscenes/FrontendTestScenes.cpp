/*
 * Registers the front end's test scenes and builds two of them, one for the store service's
 * screens and one for the credits and bindings pages. Both follow one pattern: a camera, a canvas
 * with a caption that names the keys, and an object whose behaviour polls those number keys. The
 * captions are plain text, so they must be kept in step with the key handling by hand.
 */
#include "game/frontend/devscenes/FrontendTestScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/StoreService.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/frame/platform/BrimbleSocial.h"
#include "game/frame/platform/LeaderboardTypes.h"
#include "game/frame/text/Localization.h"
#include "game/frontend/pages/BindingsContent.h"
#include "game/frontend/pages/CreditsContent.h"

namespace game {

namespace {

using engine::Vec2;
using engine::Vec4;

void Camera(engine::World& world, const Vec4& background) {
  engine::GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<engine::Camera>()->backgroundColor = background;
}

engine::Text* Caption(engine::World& world, engine::Transform* parent, const char* text) {
  engine::RectTransform* rect = engine::CreateUiObject(world, "Caption", parent, {1800.0f, 80.0f}, {0.0f, 480.0f});
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->fontSize = 40.0f;
  label->alignment = engine::TextAnchor::MiddleCenter;
  return label;
}

class StoreScreenKeys : public engine::Behaviour {
 public:
  void Start() override {
    // Stand-in players, so the board has rows to show.
    BrimbleSocial* social = BrimbleSocial::Instance();
    // The board's id is looked up once and kept, so the rows added here and the board opened with
    // key 3 belong together.
    board_ = social->GetStoreSpecificLeaderboardID(LeaderboardTypes::LeaderboardName(Leaderboard::Drift_Track_1));
    engine::StoreService& service = world().GetOrCreateSystem<engine::StoreService>();
    service.AddOtherPlayerScore(board_, "standin:1", "Kanna", 184250);
    service.AddOtherPlayerScore(board_, "standin:2", "Olek", 120900);
    service.AddOtherPlayerScore(board_, "standin:3", "Ruth", 98410);
    social->Authenticate();
  }
  void Update() override {
    BrimbleSocial* social = BrimbleSocial::Instance();
    if (engine::Input::GetKeyDown(SDL_SCANCODE_1)) {
      // The service's sign-in screen shows until its answer comes.
      engine::StoreService& service = world().GetOrCreateSystem<engine::StoreService>();
      // Start has already asked for a sign-in, so the key signs out first and the interactive one
      // begins from a signed-out state.
      service.SignOut();
      service.InteractiveSignIn(nullptr);
    }
    if (engine::Input::GetKeyDown(SDL_SCANCODE_2)) social->ShowAchievements();
    if (engine::Input::GetKeyDown(SDL_SCANCODE_3)) social->ShowLeaderboards(board_);
  }

 private:
  std::string board_;
};

// Shows one page at a time inside a shared content rectangle, starting with the credits.
class PageKeys : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> content;

  void Start() override { Show(0); }
  void Update() override {
    // A key's place in this array is its page number, so key 1 shows page 0. The loop's bound of 4
    // must match the array's length.
    const SDL_Scancode keys[] = {SDL_SCANCODE_1, SDL_SCANCODE_2, SDL_SCANCODE_3, SDL_SCANCODE_4};
    for (int k = 0; k < 4; ++k) {
      if (engine::Input::GetKeyDown(keys[k])) Show(k);
    }
  }

 private:
  void Show(int page) {
    engine::RectTransform* rect = content.get();
    if (!rect) return;
    // Only the children are destroyed. The rectangle itself stays, because `content` has to remain
    // valid for the next page.
    for (engine::Transform* child : rect->transform().children()) world().Destroy(child->gameObject());
    if (page == 0) {
      BuildCreditsContent(world(), &rect->transform());
    } else {
      // Pages 1 to 3 become device values 0 to 2, so key 3 is page 2 and device 1. The order of
      // BindingsDevice must therefore agree with the caption's order.
      BuildBindingsContent(world(), &rect->transform(), static_cast<BindingsDevice>(page - 1));
    }
  }
};

}  // namespace

void RegisterFrontendTestScenes(engine::SceneTable& table) {
  table.Register(kLeaderboardTestScene, "leaderboard-test", BuildLeaderboardTestScene);
  table.Register(kSettingsTestScene, "settings-test", BuildSettingsTestScene);
  table.Register(kStoreScreensScene, "store-screens", BuildStoreScreensScene);
  table.Register(kPagesTestScene, "pages-test", BuildPagesTestScene);
}

void BuildStoreScreensScene(engine::World& world) {
  Camera(world, Vec4(0.10f, 0.16f, 0.30f, 1.0f));
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  Caption(world, &canvas->transform(), "1 sign in   2 achievements   3 leaderboard");
  world.CreateObject("StoreScreenKeys")->AddComponent<StoreScreenKeys>();
}

void BuildPagesTestScene(engine::World& world) {
  // The text object is persistent, so it is built only when no service exists yet. It comes first
  // so that any localized label made later finds the table.
  if (!Localization::i) BuildTextObject(world);
  Camera(world, Vec4(0.05f, 0.06f, 0.09f, 1.0f));
  engine::Canvas* canvas = engine::CreateCanvas(world, "Canvas");
  Caption(world, &canvas->transform(), "1 credits   2 keyboard   3 pad A   4 pad B");
  // At 860 high and centred on -40, the page reaches from -470 to 390 and stays clear of the
  // caption, whose lower edge is at 480 - 40 = 440.
  engine::RectTransform* page = engine::CreateUiObject(world, "Page", &canvas->transform(), {1760.0f, 860.0f}, {0.0f, -40.0f});
  page->gameObject()->AddComponent<engine::Image>()->color = Vec4(0.12f, 0.14f, 0.2f, 1.0f);
  engine::RectTransform* content = engine::CreateUiObject(world, "Content", &page->transform(), {1680.0f, 800.0f});
  // `content` must be set before PageKeys starts: Show returns at once on an empty reference, and
  // the page would stay blank until a key is pressed.
  world.CreateObject("PageKeys")->AddComponent<PageKeys>()->content = content;
}

}  // namespace game
