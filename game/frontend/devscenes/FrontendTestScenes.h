#pragma once
// Developer scenes of the front end, for the window checks.
//
// "store-screens" (121): the store service's own screens over a plain backdrop. Key 1 signs out
// and in again through the sign-in screen (shown while the service answers), 2 opens the
// achievements, 3 the first drift circuit's board (with a few stand-in players' scores on it).
//
// "pages-test" (122): the menu pages' contents on a page-sized panel. Keys 1 to 4 show the
// credits, then the keyboard's, the letter pad's and the shape pad's bindings.

namespace engine {
class World;
}

namespace game {

inline constexpr int kStoreScreensScene = 121;
inline constexpr int kPagesTestScene = 122;

void BuildStoreScreensScene(engine::World& world);
void BuildPagesTestScene(engine::World& world);

}  // namespace game
