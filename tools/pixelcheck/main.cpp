// pixelcheck: reads a PNG and prints facts about its pixels, for the window smoke tests.
//
//   pixelcheck FILE size          "W H"
//   pixelcheck FILE pixel X Y     "R G B A" (0..255) at X, Y; a coordinate with a "." is a
//                                 fraction of the width or height (0.5 is the middle), rows
//                                 count from the top
//   pixelcheck FILE colours       the number of different colours
//   pixelcheck FILE mean          "R G B" (0..255, whole numbers): the picture's mean colour
//
// Exit code 0, or 2 with a line on stderr for a bad call or an unreadable file.

#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <stb_image.h>

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "pixelcheck: %s\n", message.c_str());
  return 2;
}

// A pixel coordinate, or a fraction of `extent` when the text has a ".".
bool Coordinate(const char* text, int extent, int& out) {
  const char* end = text + std::strlen(text);
  if (std::strchr(text, '.')) {
    double f = 0.0;
    auto [p, ec] = std::from_chars(text, end, f);
    if (ec != std::errc() || p != end || f < 0.0 || f > 1.0) return false;
    out = std::min(extent - 1, static_cast<int>(f * extent));
    return true;
  }
  auto [p, ec] = std::from_chars(text, end, out);
  return ec == std::errc() && p == end && out >= 0 && out < extent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: pixelcheck FILE size|pixel X Y|colours|mean");
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(argv[1], &w, &h, &channels, 4);
  if (!data) return Fail(std::string("cannot read ") + argv[1]);
  std::string what = argv[2];
  int code = 0;
  if (what == "size" && argc == 3) {
    std::printf("%d %d\n", w, h);
  } else if (what == "pixel" && argc == 5) {
    int x = 0, y = 0;
    if (!Coordinate(argv[3], w, x) || !Coordinate(argv[4], h, y)) {
      code = Fail("the pixel is outside the picture");
    } else {
      const stbi_uc* p = data + (static_cast<size_t>(y) * w + x) * 4;
      std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
    }
  } else if (what == "colours" && argc == 3) {
    std::set<unsigned> colours;
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
      const stbi_uc* p = data + i * 4;
      colours.insert(static_cast<unsigned>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    std::printf("%zu\n", colours.size());
  } else if (what == "mean" && argc == 3) {
    double sum[3] = {0.0, 0.0, 0.0};
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += data[i * 4 + k];
    }
    std::printf("%d %d %d\n", static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n));
  } else {
    code = Fail("usage: pixelcheck FILE size|pixel X Y|colours|mean");
  }
  stbi_image_free(data);
  return code;
}
