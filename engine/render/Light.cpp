/*
 * Keeps lights and scene lighting registered with the world's RenderSystem while enabled: enabling
 * creates the system if needed, disabling only looks it up and skips removal when none exists.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { world().GetOrCreateSystem<RenderSystem>().Add(this); }

void Light::OnDisable() {
  if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

void SceneLighting::OnEnable() { world().GetOrCreateSystem<RenderSystem>().Add(this); }

void SceneLighting::OnDisable() {
  if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
