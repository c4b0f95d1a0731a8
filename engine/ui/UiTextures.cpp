#include "engine/ui/UiTextures.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Uploaded {
  std::shared_ptr<Texture> texture;  // Empty when the path has no picture
  GLuint name = 0;
  uint64_t version = 0;
};

std::map<std::string, Uploaded, std::less<>>& Cache() {
  static std::map<std::string, Uploaded, std::less<>> cache;
  return cache;
}

}  // namespace

void* UiTextureFor(const std::string& path) {
  if (path.empty() || !SDL_GL_GetCurrentContext()) return nullptr;
  auto [it, added] = Cache().try_emplace(path);
  Uploaded& u = it->second;
  if (added) u.texture = Texture::Load(path);  // Warns once for a missing picture
  if (!u.texture) return nullptr;
  if (!u.name) glGenTextures(1, &u.name);
  if (u.version != u.texture->version()) {
    u.version = u.texture->version();
    glBindTexture(GL_TEXTURE_2D, u.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, u.texture->width(), u.texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 u.texture->pixels().data());
    bool point = u.texture->filterMode == TextureFilter::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // Repeat, so a texture scale above one tiles the picture.
    GLint wrap = u.texture->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return reinterpret_cast<void*>(static_cast<intptr_t>(u.name));
}

void ReleaseUiTextures() {
  if (SDL_GL_GetCurrentContext()) {
    for (auto& [path, u] : Cache()) {
      if (u.name) glDeleteTextures(1, &u.name);
    }
  }
  Cache().clear();
}

}  // namespace engine
