#pragma once
// "render-test" (scene 100): a small fixed scene the window smoke test and the render benchmark
// draw — a camera over a ground plane with coloured boxes, a trail and a particle emitter.

namespace engine {
class World;
}

namespace game {

void BuildRenderTestScene(engine::World& world);

}  // namespace game
