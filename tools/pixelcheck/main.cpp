// pixelcheck: reads a PNG and prints facts about its pixels, for the window smoke tests.
//
//   pixelcheck FILE size          "W H"
//   pixelcheck FILE pixel X Y     "R G B A" (0..255) at X, Y; a coordinate with a "." is a
//                                 fraction of the width or height (0.5 is the middle), rows
//                                 count from the top
//   pixelcheck FILE colours       the number of different colours
//   pixelcheck FILE count X0 Y0 X1 Y1 R0,G0,B0 R1,G1,B1 [SPREAD]
//                                 the number of pixels in the box from (X0, Y0) to (X1, Y1)
//                                 whose red, green and blue each lie in LOW..HIGH (inclusive);
//                                 with SPREAD, only greys: channels at most SPREAD apart
//   pixelcheck FILE mean          "R G B" (0..255, whole numbers): the picture's mean colour
//
// Exit code 0, or 2 with a line on stderr for a bad call or an unreadable file.

#include <algorithm>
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

// "R,G,B", each 0..255.
bool Colour(const char* text, int out[3]) {
  const char* p = text;
  const char* end = text + std::strlen(text);
  for (int k = 0; k < 3; ++k) {
    auto [next, ec] = std::from_chars(p, end, out[k]);
    if (ec != std::errc() || out[k] < 0 || out[k] > 255) return false;
    p = next;
    if (k < 2) {
      if (p == end || *p != ',') return false;
      ++p;
    }
  }
  return p == end;
}

}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: pixelcheck FILE size|pixel X Y|colours|mean|count X0 Y0 X1 Y1 R,G,B R,G,B [SPREAD]";
  if (argc < 3) return Fail(usage);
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
  } else if (what == "count" && (argc == 9 || argc == 10)) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, lo[3] = {}, hi[3] = {}, spread = 255;
    if (!Coordinate(argv[3], w, x0) || !Coordinate(argv[4], h, y0) || !Coordinate(argv[5], w, x1) ||
        !Coordinate(argv[6], h, y1)) {
      code = Fail("the box is outside the picture");
    } else if (!Colour(argv[7], lo) || !Colour(argv[8], hi)) {
      code = Fail("a colour bound is not R,G,B with each 0..255");
    } else if (argc == 10 && !Coordinate(argv[9], 256, spread)) {
      code = Fail("the spread is not 0..255");
    } else {
      long n = 0;
      for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
          const stbi_uc* p = data + (static_cast<size_t>(y) * w + x) * 4;
          bool inside = true;
          for (int k = 0; k < 3; ++k) inside = inside && p[k] >= lo[k] && p[k] <= hi[k];
          int top = std::max({p[0], p[1], p[2]}), bottom = std::min({p[0], p[1], p[2]});
          n += inside && top - bottom <= spread;
        }
      }
      std::printf("%ld\n", n);
    }
  } else if (what == "mean" && argc == 3) {
    double sum[3] = {0.0, 0.0, 0.0};
    size_t n = static_cast<size_t>(w) * h;
    for (size_t i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) sum[k] += data[i * 4 + k];
    }
    std::printf("%d %d %d\n", static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n));
  } else {
    code = Fail(usage);
  }
  stbi_image_free(data);
  return code;
}
