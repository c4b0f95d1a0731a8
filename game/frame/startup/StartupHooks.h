#pragma once
// The game frame's start-up, in its three phases. The program calls them; game code never does.

namespace engine {
class World;
struct Options;
}  // namespace engine

namespace game {
namespace StartupHooks {

// At registration, before anything else: the log handler, and no stale pause listeners.
void AtRegistration();
// Before the first scene: consent flags and the persistent helper object.
void BeforeFirstScene(engine::World& world);
// After the first scene has loaded: the review metrics.
void AfterFirstScene(engine::World& world);

// The local stand-ins for the store service and the cloud save, from the command line.
void ConfigureLocalServices(const engine::Options& options);

}  // namespace StartupHooks

// The scenes of the start-up chain.
void BuildBootScene(engine::World& world);
void BuildEntryScene(engine::World& world);

}  // namespace game
