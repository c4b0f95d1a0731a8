#pragma once
// Textures: RGBA pictures in memory, loaded through stb_image or filled by code.
//
// Rows run from the top of the picture down. Like meshes, textures are shared and carry a
// version so the GPU side knows when to upload them again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

class Texture {
 public:
  Texture(int width, int height, Vec4 fill = Vec4(1.0f));

  std::string name;
  TextureWrap wrapMode = TextureWrap::Repeat;
  TextureFilter filterMode = TextureFilter::Bilinear;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // RGBA, 4 bytes per pixel
  Vec4 GetPixel(int x, int y) const;       // Clamped to the picture
  void SetPixel(int x, int y, const Vec4& color);  // Ignored outside the picture
  void SetPixels(std::vector<uint8_t> rgba);       // Ignored unless width x height x 4 bytes

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  // A PNG, JPEG, TGA or BMP file under assets/ ("textures/tacho.png"); nullptr with a warning
  // when the path is unsafe or the file is missing or unreadable.
  static std::shared_ptr<Texture> Load(std::string_view assetPath);
  static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file);
  // An encoded picture in memory; nullptr when it does not decode.
  static std::shared_ptr<Texture> Decode(const uint8_t* data, size_t size, std::string name = {});

  // The GUI's font atlas: drawn from the atlas the GUI built, never from these pixels.
  static const std::shared_ptr<Texture>& FontAtlas();
  bool isFontAtlas() const { return fontAtlas_; }

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
  bool fontAtlas_ = false;
};

}  // namespace engine
