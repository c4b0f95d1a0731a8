#pragma once
// Scene 2, the splash: the camera with its ambient occlusion by quality, the title, the "press
// any key" panel and the fade overlay, run by Skarnel::SplashScreen.

namespace engine {
class World;
}

namespace game {

void BuildSplashScene(engine::World& world);

}  // namespace game
