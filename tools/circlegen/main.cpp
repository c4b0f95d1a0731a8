// circlegen: draws the multiplier read-out's circles (a black disc, a white disc and a white
// ring) with smooth edges. Only integer sampling is used, so every run writes the same bytes.
//
//   circlegen assets/Resources

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "tools/GeneratorArgs.h"

namespace {

constexpr int kSize = 256;           // Pixels a side
constexpr int kSamples = 8;          // Sub-samples a side per pixel
constexpr int kRingWidth = 12;       // Pixels of the outline ring

struct Circle {
  const char* name;
  uint8_t grey;     // Colour of every covered pixel
  bool ring;        // A ring at the edge rather than a disc
};

// The share (0..255) of a pixel's sub-samples inside the disc or ring, centred in the picture.
uint8_t Coverage(int px, int py, bool ring) {
  // Positions in sub-sample units, measured from the picture's centre.
  const int64_t outer = static_cast<int64_t>(kSize) * kSamples;  // Radius x 2 x kSamples
  const int64_t inner = static_cast<int64_t>(kSize - 2 * kRingWidth) * kSamples;
  int inside = 0;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      int64_t x = (static_cast<int64_t>(px) * kSamples + sx) * 2 + 1 - outer;
      int64_t y = (static_cast<int64_t>(py) * kSamples + sy) * 2 + 1 - outer;
      int64_t d2 = x * x + y * y;
      bool in = d2 <= outer * outer && (!ring || d2 >= inner * inner);
      inside += in ? 1 : 0;
    }
  }
  return static_cast<uint8_t>((inside * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
}

std::vector<uint8_t> Draw(const Circle& c) {
  std::vector<uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4];
      p[0] = p[1] = p[2] = c.grey;
      p[3] = Coverage(x, y, c.ring);
    }
  }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (int code = tools::CheckGeneratorArgs(argc, argv, 1, 1, "circlegen OUTDIR"); code >= 0) return code;
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "Textures";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "circlegen: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  const Circle circles[] = {
      {"circleFillBlack", 0, false},
      {"circleFillWhite", 255, false},
      {"circleOutline", 255, true},
  };
  for (const Circle& c : circles) {
    std::vector<uint8_t> rgba = Draw(c);
    const std::string file = (dir / (std::string(c.name) + ".png")).string();
    if (!stbi_write_png(file.c_str(), kSize, kSize, 4, rgba.data(), kSize * 4)) {
      std::fprintf(stderr, "circlegen: cannot write %s\n", file.c_str());
      return 1;
    }
    std::printf("%s\n", file.c_str());
  }
  return 0;
}
