#pragma once
// The rows of the main menu's three settings pages, built under a page's content object:
//   Settings  difficulty, stability, steering assistance, steering, gearbox, field of view,
//             touch controls, pad layout (with the layout's bindings beside it), vibration,
//             language, splash screen
//   Audio     effects and music volume (and the page's own sound object "AudioForUI")
//   Graphics  quality, resolution, fullscreen, vsync, frame rate

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

enum class SettingsPage { Settings, Audio, Graphics };

// Returns the page's first row control (the first to select).
engine::GameObject* BuildSettingsRows(engine::World& world, engine::Transform* content, SettingsPage page);

// The driving bindings of a pad layout (one of ControlSchemeManager::LayoutIDList), one
// "action: element" line each.
std::vector<std::string> PadLayoutBindings(int layoutId);

}  // namespace game
