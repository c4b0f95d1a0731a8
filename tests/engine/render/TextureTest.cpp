/*
 * Encodes a two-pixel picture as PNG in memory and takes it through decoding, loading from disk
 * and editing. The same bytes serve the direct decode, the truncated copy and the file under a
 * temporary asset root. The texture loaded from that file is then edited to check its version
 * counter. Bad bytes and bad paths must both come back as null.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <stb_image_write.h>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

// The writer hands its output to the callback, which appends it to the vector passed as context.
// The input needs w * h * 4 bytes, rows packed without padding.
std::vector<uint8_t> Png(int w, int h, const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> out;
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

}  // namespace

TEST(Texture, DecodesPicturesAndRefusesBadBytesAndPaths) {
  // 2 x 1: red then half-transparent green.
  std::vector<uint8_t> png = Png(2, 1, {255, 0, 0, 255, 0, 255, 0, 128});
  auto t = Texture::Decode(png.data(), png.size(), "tiny");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->height(), 1);
  EXPECT_EQ(t->GetPixel(0, 0), Vec4(1, 0, 0, 1));
  EXPECT_NEAR(t->GetPixel(1, 0).w, 128.0f / 255.0f, 1e-6f);
  // Reads outside go to the nearest edge pixel: x 9 becomes 1 and y -3 becomes 0.
  EXPECT_EQ(t->GetPixel(9, -3), t->GetPixel(1, 0)) << "clamped";

  // Half the file keeps a valid PNG signature, so this fails later in decoding than the junk does.
  std::vector<uint8_t> cut(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const std::vector<uint8_t> junk = {'n', 'o', 't', ' ', 'p', 'n', 'g'};
  EXPECT_EQ(Texture::Decode(cut.data(), cut.size()), nullptr);
  EXPECT_EQ(Texture::Decode(junk.data(), junk.size()), nullptr);
  EXPECT_EQ(Texture::Decode(nullptr, 0), nullptr);

  testsupport::LogCapture log;
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "textures");
  {
    // The inner scope closes the stream, so the bytes are on disk before the load reads them.
    std::ofstream f(dir.path() / "textures" / "tiny.png", std::ios::binary);
    f.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  auto old = Resources::AssetRoot();
  Resources::SetAssetRoot(dir.path());
  auto loaded = Texture::Load("textures/tiny.png");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name, "tiny");
  EXPECT_EQ(Texture::Load("../textures/tiny.png"), nullptr);
  EXPECT_EQ(Texture::Load("textures/missing.png"), nullptr);
  Resources::SetAssetRoot(old);
  EXPECT_TRUE(log.Contains("no picture at ../textures/tiny.png"));

  // The version rises with a write that lands and stays put for one outside, which is dropped, not
  // clamped as reads are.
  uint64_t v = loaded->version();
  loaded->SetPixel(5, 5, Vec4(0));   // Outside: ignored
  EXPECT_EQ(loaded->version(), v);
  loaded->SetPixel(1, 0, Vec4(0, 0, 1, 1));
  EXPECT_GT(loaded->version(), v);
  EXPECT_EQ(loaded->GetPixel(1, 0), Vec4(0, 0, 1, 1));
}
