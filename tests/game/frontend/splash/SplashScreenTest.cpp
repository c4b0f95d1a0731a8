// The splash: the fade from black steps per frame, the panel's slide takes a second, keys before
// the panel is in do nothing and the first one after it makes one white fade to the main menu;
// the camera's ambient occlusion by quality level.

#include <gtest/gtest.h>

#include <SDL2/SDL_events.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/VirtualPad.h"
#include "engine/render/PostEffects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/controls/DefaultControls.h"
#include "game/frame/fades/AutoFade.h"
#include "game/frame/save/PlayerPrefsConstants.h"
#include "game/frame/save/SaveGame.h"
#include "game/frontend/splash/SplashScreen.h"
#include "game/frontend/splash/SplashSettingsCameraQualitySettings.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/SceneNames.h"

namespace {

using testsupport::FrameTest;
using testsupport::LogCapture;

class Splash : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    world->MakeCurrent();
    game::InstallControls(*world);
    game::RegisterGameScenes(world->scenes());
  }
  void Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    world->DispatchEvent(e);
  }
  Skarnel::SplashScreen* splash() { return world->FindObjectOfType<Skarnel::SplashScreen>(); }
  float Alpha() { return splash()->fadeInHack->color.w; }
  float PanelX() { return splash()->anyKeyToEnter->anchoredPosition().x; }
  static int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const std::string& l : log.lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(Splash, FadeCountsFramesSlideCountsSecondsAndOnlyTheFirstKeyAfterItLeaves) {
  // Frame times near 30 and 120 frames a second, exact in binary.
  for (float frame : {1.0f / 32.0f, 1.0f / 128.0f}) {
    SCOPED_TRACE(frame);
    Fresh();
    LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow(game::SceneNames::kSplash));
    ASSERT_NE(splash(), nullptr);
    world->Tick(frame);
    EXPECT_EQ(PanelX(), -400.0f);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Count(log, "---------------------Splash Screen---------------------"), 1);

    double fadeStart = -1.0, fadeEnd = -1.0, slideStart = -1.0, slideEnd = -1.0, fadeRequest = -1.0;
    int fadeFrames = 0;
    float lastAlpha = 1.0f, lastX = PanelX();
    // A key goes down every few frames from the start: only one after the slide counts.
    for (int i = 0; i < static_cast<int>(6.0f / frame) && fadeRequest < 0.0; ++i) {
      Key(SDL_SCANCODE_RETURN, i % 6 == 0);
      world->Tick(frame);
      double now = world->time().time;
      float alpha = Alpha(), x = PanelX();
      if (alpha < lastAlpha) {
        if (fadeStart < 0.0) fadeStart = now;
        ++fadeFrames;
        if (alpha == 0.0f) fadeEnd = now;
      }
      if (x != lastX && slideStart < 0.0) slideStart = now;
      if (x == 0.0f && slideEnd < 0.0) slideEnd = now;
      if (game::AutoFade::Fading() && fadeRequest < 0.0) fadeRequest = now;
      if (slideEnd < 0.0) {
        EXPECT_FALSE(game::AutoFade::Fading()) << "a key during the fade or the slide left at " << now;
      }
      lastAlpha = alpha;
      lastX = x;
    }
    // The fade starts after 1.4 s and lasts 80 frames whatever their length.
    EXPECT_GE(fadeStart, 1.4);
    EXPECT_LE(fadeStart, 1.4 + 2.0 * frame + 1e-9);
    EXPECT_EQ(fadeFrames, 80);
    EXPECT_NEAR(fadeEnd - fadeStart, 79.0 * frame, 1e-6);
    EXPECT_EQ(Count(log, "Splash Screen Fade In"), 1);
    // The slide comes 0.5 s later and takes 1 s (to a frame) at either rate, ending exactly on
    // its place.
    EXPECT_NEAR(slideStart - fadeEnd, 0.5, 2.5 * frame);
    EXPECT_NEAR(slideEnd - slideStart, 1.0, 1.5 * frame);
    EXPECT_EQ(PanelX(), 0.0f);
    EXPECT_EQ(Count(log, "Splash Screen - Slide in Press Any Key"), 1);
    // The first key after the slide: one white fade to the main menu.
    ASSERT_GT(fadeRequest, 0.0);
    EXPECT_GE(fadeRequest, slideEnd);
    EXPECT_LT(fadeRequest, slideEnd + 7.0 * frame);
    EXPECT_EQ(Count(log, "Key Pressed: Going to Main Menu"), 1);
    EXPECT_EQ(Count(log, "Splash Screen - Check for Input"), 1);
    EXPECT_EQ(game::AutoFade::existing()->overlayColor().x, 1.0f);
    // More keys change nothing; the fade goes on through the loading scene to the menu.
    for (int i = 0; i < static_cast<int>(4.0f / frame); ++i) {
      Key(SDL_SCANCODE_SPACE, i % 2 == 0);
      world->Tick(frame);
    }
    EXPECT_EQ(world->activeScene().number, game::SceneNames::kMainMenu);
    EXPECT_EQ(Count(log, "Key Pressed: Going to Main Menu"), 1);
    EXPECT_EQ(Count(log, "scene active: 40 "), 1);
  }
}

TEST_F(Splash, APadButtonAlsoLeaves) {
  LogCapture log;
  engine::VirtualPad pad("Splash pad");
  ASSERT_TRUE(pad.attached());
  ASSERT_TRUE(world->LoadSceneNow(game::SceneNames::kSplash));
  Advance(4.5);
  ASSERT_EQ(PanelX(), 0.0f);
  EXPECT_FALSE(game::AutoFade::Fading());
  // A button no menu action uses.
  pad.SetButton(SDL_CONTROLLER_BUTTON_RIGHTSTICK, true);
  world->Tick(testsupport::kFrame);
  EXPECT_TRUE(game::AutoFade::Fading());
  EXPECT_EQ(Count(log, "Key Pressed: Going to Main Menu"), 1);
}

TEST_F(Splash, OverlayCoversTheScreenInFront) {
  ASSERT_TRUE(world->LoadSceneNow(game::SceneNames::kSplash));
  world->Tick(testsupport::kFrame);
  engine::RectTransform* overlay = splash()->fadeInHack->rectTransform();
  engine::Vec3 corners[4];
  overlay->GetWorldCorners(corners);
  EXPECT_EQ(corners[0].x, 0.0f);
  EXPECT_EQ(corners[0].y, 0.0f);
  EXPECT_EQ(corners[2].x, 1280.0f);
  EXPECT_EQ(corners[2].y, 720.0f);
  EXPECT_EQ(overlay->transform().localPosition().z, -5.0f);
}

TEST_F(Splash, AmbientOcclusionFollowsTheSavedQuality) {
  using Samples = engine::AmbientOcclusionEffect::SampleCount;
  struct Case {
    int quality;  // -1: not saved
    const char* line;
    bool enabled;
    Samples samples;
    float cutoff;
    int downsampling;
    bool blur;
  };
  // The scene's own effect: medium samples, 150 m, full resolution, blurred.
  const Case cases[] = {
      {0, "ultra low settings", false, Samples::Medium, 150.0f, 1, true},
      {1, "low settings", true, Samples::VeryLow, 150.0f, 2, false},
      {2, "med settings", true, Samples::Low, 170.0f, 1, true},
      {-1, "med settings", true, Samples::Low, 170.0f, 1, true},
      {3, "high settings", true, Samples::Medium, 190.0f, 1, true},
      {7, "unknown quality setting", true, Samples::Medium, 150.0f, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quality);
    Fresh();
    if (c.quality >= 0) game::SaveGame::SetInt(game::PlayerPrefsConstants::GAME_SETTINGS_QUALITY_LEVEL, c.quality);
    LogCapture log;
    ASSERT_TRUE(world->LoadSceneNow(game::SceneNames::kSplash));
    auto* ao = world->FindObjectOfType<engine::AmbientOcclusionEffect>(true);
    ASSERT_NE(ao, nullptr);
    EXPECT_EQ(ao->enabled(), c.enabled);
    EXPECT_EQ(ao->sampleCount, c.samples);
    EXPECT_EQ(ao->cutoffDistance, c.cutoff);
    EXPECT_EQ(ao->downsampling, c.downsampling);
    EXPECT_EQ(ao->blur, c.blur);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_TRUE(log.Contains("Starting Load Splash Screen Camera Quality Settings"));
    EXPECT_TRUE(log.Contains("Load Splash Screen Camera Quality Settings Complete"));
  }
}

}  // namespace
