/*
 * Stores pictures as rows of 4-byte RGBA pixels and fills them from code or from encoded files.
 * Load resolves an asset path and passes it to LoadFile, which reads the bytes and passes them to
 * Decode; a failure comes back as a null pointer. Changes through SetPixel and SetPixels raise the
 * version, while the id stays fixed for the texture's life.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <fstream>
#include <iterator>

#include <fmt/format.h>
#include <stb_image.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<uint64_t> nextTextureId{1};

// Adding 0.5 rounds to nearest instead of cutting down: 0.5 becomes 128, and 1.0 gives 255.5,
// which is cut to 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Vec4 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), id_(nextTextureId++) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = ToByte(fill.x);
    pixels_[i + 1] = ToByte(fill.y);
    pixels_[i + 2] = ToByte(fill.z);
    pixels_[i + 3] = ToByte(fill.w);
  }
}

Vec4 Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36. The cast to size_t
  // comes first so the product is not computed in int.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Vec4& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(color.x);
  p[1] = ToByte(color.y);
  p[2] = ToByte(color.z);
  p[3] = ToByte(color.w);
  ++version_;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  if (rgba.size() != pixels_.size()) return;
  pixels_ = std::move(rgba);
  ++version_;
}

std::shared_ptr<Texture> Texture::Decode(const uint8_t* data, size_t size, std::string name) {
  if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return nullptr;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, which the copy of w * h * 4
  // bytes below relies on.
  stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!rgba) return nullptr;
  auto texture = std::make_shared<Texture>(w, h);
  texture->name = std::move(name);
  texture->pixels_.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
  stbi_image_free(rgba);
  return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that did not open yields no bytes; Decode then returns null and the warning below
  // covers that case too.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = Decode(bytes.data(), bytes.size(), file.stem().string());
  if (!texture) Log::EngineWarning(fmt::format("cannot read the picture {}", file.string()));
  return texture;
}

std::shared_ptr<Texture> Texture::Load(std::string_view assetPath) {
  std::optional<std::filesystem::path> file = Resources::AssetFile(assetPath);
  if (!file) {
    Log::EngineWarning(fmt::format("no picture at {}", assetPath));
    return nullptr;
  }
  return LoadFile(*file);
}

const std::shared_ptr<Texture>& Texture::FontAtlas() {
  // Built once, on the first call, so all callers share one texture object and id.
  static const std::shared_ptr<Texture> atlas = [] {
    auto t = std::make_shared<Texture>(1, 1);
    t->name = "Font Atlas";
    t->fontAtlas_ = true;
    t->wrapMode = TextureWrap::Clamp;
    return t;
  }();
  return atlas;
}

}  // namespace engine
