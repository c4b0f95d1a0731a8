#pragma once
// Pictures for UI images in a window: each texture path is loaded once (textures under assets/)
// and uploaded to OpenGL for ImGui's renderer, which takes a GL texture name as its texture id.
// Without a current GL context (headless) nothing is loaded and images draw as their colour.

#include <string>

namespace engine {

// The ImGui texture id for a texture path; nullptr when there is no GL context or no picture.
void* UiTextureFor(const std::string& path);
// Frees every uploaded texture (with the GL context still current).
void ReleaseUiTextures();

}  // namespace engine
