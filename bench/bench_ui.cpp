// One frame of UI work on a settings-sized menu (12 pages of 16 rows, each row a button with a
// label and two arrows): the layout pass alone as the baseline, the full draw list, one
// navigation step and one animated panel slide.

#include <memory>

#include <benchmark/benchmark.h>

#include "engine/render/Animation.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

// A menu world for the timed loops, built and ticked once by the constructor. It needs at least
// one page and one row: `first` is set by the first row built, on the one active page, and is
// dereferenced for the initial selection. `events` and `first` point at objects inside `world`, so
// they are valid only as long as it is.
struct MenuScene {
  World world;
  EventSystem* events = nullptr;
  Button* first = nullptr;
  MenuScene(int pages, int rows) {
    Canvas* canvas = CreateCanvas(world, "Canvas");
    for (int p = 0; p < pages; ++p) {
      RectTransform* page = CreateUiObject(world, "Page", &canvas->transform(), {1600.0f, 1000.0f});
      page->gameObject()->SetActive(p == 0);
      for (int r = 0; r < rows; ++r) {
        // Rows sit 55 units apart and are 50 high, leaving gaps of 5; with 16 rows y runs from 400
        // down to -425.
        RectTransform* row = CreateUiObject(world, "Row", &page->transform(), {900.0f, 50.0f}, {0.0f, 400.0f - 55.0f * r});
        row->gameObject()->AddComponent<Image>();
        auto* button = row->gameObject()->AddComponent<Button>();
        if (!first) first = button;
        auto* label = CreateUiObject(world, "Label", &row->transform(), {700.0f, 50.0f})->gameObject()->AddComponent<Text>();
        label->text = "Setting <color=#FFCC00>value</color>";
        for (float x : {-420.0f, 420.0f}) CreateUiObject(world, "Arrow", &row->transform(), {40.0f, 40.0f}, {x, 0.0f})
                                              ->gameObject()->AddComponent<Image>();
      }
    }
    events = world.CreateObject("EventSystem")->AddComponent<EventSystem>();
    world.Tick(1.0f / 64.0f);
    events->SetSelectedGameObject(first->gameObject());
  }
};

void BM_LayoutPass(benchmark::State& state) {
  MenuScene scene(12, 16);
  UiSystem& ui = *scene.world.FindSystem<UiSystem>();
  for (auto _ : state) ui.UpdateLayout(scene.world);
}
BENCHMARK(BM_LayoutPass);

void BM_DrawList(benchmark::State& state) {
  MenuScene scene(12, 16);
  UiSystem& ui = *scene.world.FindSystem<UiSystem>();
  // DoNotOptimize keeps the compiler from discarding a result that nothing else reads.
  for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList(scene.world));
}
BENCHMARK(BM_DrawList);

void BM_NavigateDownAndUp(benchmark::State& state) {
  MenuScene scene(12, 16);
  // Each iteration makes two moves, so the reported time covers both. Pairing opposite directions
  // keeps the selection from drifting down the page as iterations add up.
  for (auto _ : state) {
    scene.events->Move(MoveDirection::Down);
    scene.events->Move(MoveDirection::Up);
  }
}
BENCHMARK(BM_NavigateDownAndUp);

void BM_PanelSlideSample(benchmark::State& state) {
  MenuScene scene(12, 16);
  auto clip = std::make_shared<AnimationClip>("Slide");
  clip->AddCurve("Page", AnimatedProperty::Position, {{0.0f, Vec4(-2000.0f, 0.0f, 0.0f, 0.0f)}, {1.0f, Vec4(0.0f)}});
  clip->AddCurve("Page", AnimatedProperty::Alpha, {{0.0f, Vec4(0.0f)}, {1.0f, Vec4(1.0f)}});
  GameObject* canvas = scene.world.Find("Canvas");
  float t = 0.0f;
  for (auto _ : state) {
    clip->Sample(*canvas, t);
    // 1/64 is exact in binary, so t reaches exactly 1.0, which does not yet reset it. 65/64 is
    // sampled too, once past the last key, giving a cycle of 66 samples.
    t = t > 1.0f ? 0.0f : t + 1.0f / 64.0f;
  }
}
BENCHMARK(BM_PanelSlideSample);

}  // namespace

BENCHMARK_MAIN();
