// The graphics quality level: what each level leaves of a camera's blur passes, of a particle
// system's limit and of the picture's multisampling, as the render frame and the particles show.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "support/Fixtures.h"

using namespace engine;

// Each row holds the results expected at one level. The particle limit is quartered at level 0,
// halved at level 1 and left whole at level 2, so 1000 gives 250, 500 and 1000. A limit of 3 gives
// 1 at both lower levels: half of it rounds down to 1, and a quarter, which would round to none,
// is held at 1.
TEST(Quality, EachLevelsBudget) {
  struct Case {
    int level;
    int passes3, passes1, particles1000, particles3, samples;
  };
  const Case cases[] = {
      {0, 1, 1, 250, 1, 1},
      {1, 2, 1, 500, 1, 2},
      {2, 3, 1, 1000, 3, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Quality::BlurPasses(3, c.level), c.passes3) << c.level;
    EXPECT_EQ(Quality::BlurPasses(1, c.level), c.passes1) << c.level;
    EXPECT_EQ(Quality::ParticleLimit(1000, c.level), c.particles1000) << c.level;
    EXPECT_EQ(Quality::ParticleLimit(3, c.level), c.particles3) << c.level;
    EXPECT_EQ(Quality::Samples(c.level), c.samples) << c.level;
  }
  // The floor of one is for positive limits; a system allowed no particles still gets none.
  EXPECT_EQ(Quality::ParticleLimit(0, 0), 0);
}

TEST(Quality, LowCapsABlurAndTheParticlesHighLeavesBoth) {
  World world;
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  EXPECT_EQ(rs.qualityLevel(), Quality::kHighest);
  GameObject* camera = world.CreateObject("Camera");
  camera->AddComponent<Camera>();
  camera->AddComponent<BlurEffect>()->iterations = 3;
  auto* smoke = world.CreateObject("Smoke")->AddComponent<ParticleSystem>();
  smoke->main.maxParticles = 1000;
  // Long enough that no particle dies during the step, so the count below shows the limit alone.
  smoke->main.startLifetime = MinMax{100.0f};

  for (auto [level, passes, particles, samples] : {std::tuple{0, 1, 250, 1}, std::tuple{2, 3, 1000, 4}}) {
    rs.SetQualityLevel(level);
    // Particles left from the previous level would still be alive, so they go first. Emitting 1200
    // then overshoots even the full limit of 1000.
    smoke->Clear();
    smoke->Emit(1200);
    testsupport::Step(world, 1);
    ASSERT_EQ(rs.frame().passes.size(), 1u);
    EXPECT_EQ(rs.frame().passes[0].blurIterations, passes) << level;
    EXPECT_EQ(smoke->particleCount(), particles) << level;
    EXPECT_EQ(rs.frame().samples, samples) << level;
  }
  // Levels out of range are clamped to the nearest end, not refused.
  rs.SetQualityLevel(9);
  EXPECT_EQ(rs.qualityLevel(), Quality::kHighest);
  rs.SetQualityLevel(-3);
  EXPECT_EQ(rs.qualityLevel(), Quality::kLowest);
}

TEST(Quality, DisplayModesKeepTheSystemsOrderAndDropEmptySizes) {
  World world;
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  EXPECT_TRUE(rs.displayModes().empty()) << "headless: no display";
  // A size needs both sides positive, so {1280, -1} goes as {0, 0} does, while the repeated 1920 x
  // 1080 stays.
  rs.SetDisplayModes({{1920, 1080}, {0, 0}, {1920, 1080}, {1280, -1}, {800, 600}});
  EXPECT_EQ(rs.displayModes(), (std::vector<DisplayMode>{{1920, 1080}, {1920, 1080}, {800, 600}}));
}
