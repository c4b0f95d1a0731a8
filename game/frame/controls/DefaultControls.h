#pragma once
// The game's actions and their default bindings, for the input-mapping layer.
//
// Axes: "Throttle", "Brake", "Horizontal", "Vertical", "Handbrake", "Clutch", the menus'
// "UIHorizontal" and "UIVertical", the replay's "Rewind", "FastForward" and "Zoom". Buttons:
// "ShiftUp", "ShiftDown", "Start", "Restart", "Next Song", "UISubmit", "UICancel" and the replay's
// "PlayPause", "ToggleHud", "Exit", "SwitchCamera", "FreeMoveUp", "FreeMoveDown".
//
// Maps: the keyboard for driving, menus and replays; pads in layouts 0 (triggers for the pedals),
// 6 (face buttons), 7 (right stick) and 8 (shoulder buttons), each for driving, menus and
// replays; the virtual touch controller for driving.

#include "engine/input/InputMap.h"

namespace engine {
class World;
}

namespace game {

engine::InputMapLibrary DefaultControls();

// Gives the world's input service the game's actions and maps.
void InstallControls(engine::World& world);

}  // namespace game
