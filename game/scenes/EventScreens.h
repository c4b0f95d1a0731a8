#pragma once
// The screens every event scene carries, built the same way for each: the pre-game/post-game
// screen "PreGame" (mode and track, score line, ghost row and icons, Play, Retry, the replay and
// leaving), its screen camera "PreGameScreens/Camera", the finished banner, the countdown
// "CountdownOverlay", the pause screen "LevelPauseOverlay" and the message panel.

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game::EventScreens {

// Builds the screens; answers the control the menu events select first (Play).
engine::GameObject* Build(engine::World& world);

// The paths of the four ghost-icon pictures (downloading and failed, each in a light and a dark
// look).
inline constexpr const char* kGhostDownloadingPicture = "Resources/Textures/ghostDownloading.png";
inline constexpr const char* kGhostDownloadingDarkPicture = "Resources/Textures/ghostDownloadingDark.png";
inline constexpr const char* kGhostFailedPicture = "Resources/Textures/ghostFailed.png";
inline constexpr const char* kGhostFailedDarkPicture = "Resources/Textures/ghostFailedDark.png";

}  // namespace game::EventScreens
