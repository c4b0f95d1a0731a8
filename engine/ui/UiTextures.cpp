#include "engine/ui/UiTextures.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

namespace {

// A picture loaded for the UI is never changed (nothing else holds it), so once OpenGL has it
// the decoded pixels go.
struct Uploaded {
  bool loaded = false;  // Tried once: a missing picture warns once
  GLuint name = 0;      // 0 when the path has no picture
};

std::map<std::string, Uploaded, std::less<>>& Cache() {
  static std::map<std::string, Uploaded, std::less<>> cache;
  return cache;
}

}  // namespace

void* UiTextureFor(const std::string& path) {
  if (path.empty() || !SDL_GL_GetCurrentContext()) return nullptr;
  Uploaded& u = Cache()[path];
  if (!u.loaded) {
    u.loaded = true;
    std::shared_ptr<Texture> texture = Texture::Load(path);
    if (!texture) return nullptr;
    glGenTextures(1, &u.name);
    glBindTexture(GL_TEXTURE_2D, u.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->pixels().data());
    bool point = texture->filterMode == TextureFilter::Point;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    // Repeat, so a texture scale above one tiles the picture.
    GLint wrap = texture->wrapMode == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  if (!u.name) return nullptr;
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
