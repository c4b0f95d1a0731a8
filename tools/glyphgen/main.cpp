// glyphgen: draws the pad glyphs of the game's two pad families (face buttons with letters, A,
// or with shapes, B) as small PNG pictures, and writes the glyph table that names them.
//
//   glyphgen RESOURCES [FONT]
//
// writes RESOURCES/Textures/ControllerGlyphs/<family>/<element>[_pos|_neg].png and
// RESOURCES/Prefabs/ControllerGlyphs.json. Labels are set in FONT (default: DejaVu Sans Bold
// from the Debian font package). Shapes are sampled on a fixed grid, so every run with the same
// font writes the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stb_image_write.h>
#include <stb_truetype.h>

#include "tools/GeneratorArgs.h"

namespace {

// Many shapes below use literal coordinates laid out for a 64-pixel side, such as 4..60 and
// 24..40, while others derive from the centre C. A new size needs the literals redrawn as well.
constexpr int kSize = 64;     // Pixels a side
// 4 x 4 gives 16 samples a pixel, so an edge has coverage in steps of 1/16.
constexpr int kSamples = 4;   // Sub-samples a side per pixel

struct Colour {
  float r, g, b, a;
};

const Colour kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Colour kDark{0.13f, 0.14f, 0.17f, 1.0f};
const Colour kGrey{0.55f, 0.58f, 0.63f, 1.0f};

// A picture in straight RGBA floats, painted shape by shape.
class Picture {
 public:
  // Four floats a pixel, row by row, all zero: an unpainted pixel stays fully transparent.
  Picture() : pixels_(kSize * kSize * 4, 0.0f) {}

  // Paints every pixel by the share of its sub-samples that `inside` holds (coordinates in
  // pixels, x right, y down, 0..kSize).
  template <class F>
  void Paint(const Colour& c, F inside) {
    // Samples sit at the centres of their cells: for x = 10 the columns are 10.125, 10.375, 10.625
    // and 10.875. With 8 of the 16 inside, the pixel is blended at coverage 0.5, which smooths the
    // edge.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        int n = 0;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples;
            float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples;
            n += inside(px, py) ? 1 : 0;
          }
        }
        Over(x, y, c, static_cast<float>(n) / (kSamples * kSamples));
      }
    }
  }

  // Paints a coverage mask of kSize x kSize bytes.
  void PaintMask(const Colour& c, const std::vector<uint8_t>& mask) {
    // The mask must hold kSize * kSize bytes, row by row; 255 is full coverage.
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) Over(x, y, c, mask[static_cast<size_t>(y * kSize + x)] / 255.0f);
    }
  }

  bool Write(const std::filesystem::path& file) const {
    std::vector<uint8_t> bytes(pixels_.size());
    for (size_t i = 0; i < pixels_.size(); ++i) {
      // The clamp comes before the cast, so the value always fits a byte; 0.5 becomes 127.5 and
      // rounds to 128.
      bytes[i] = static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, pixels_[i])) * 255.0f));
    }
    return stbi_write_png(file.string().c_str(), kSize, kSize, 4, bytes.data(), kSize * 4) != 0;
  }

 private:
  // Source-over blending with straight alpha: the colours are weighted by alpha, then divided by
  // the new alpha. Opaque white at coverage 0.5 over opaque black gives alpha 1 and grey 0.5; over
  // a clear pixel it gives alpha 0.5 and still pure white, so edges pick up no dark fringe.
  void Over(int x, int y, const Colour& c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0.0f) return;
    float* p = &pixels_[static_cast<size_t>((y * kSize + x) * 4)];
    float outA = a + p[3] * (1.0f - a);
    for (int k = 0; k < 3; ++k) {
      float src = k == 0 ? c.r : (k == 1 ? c.g : c.b);
      p[k] = outA > 0.0f ? (src * a + p[k] * p[3] * (1.0f - a)) / outA : 0.0f;
    }
    // Stored last, because the colour loop above still needs the old alpha.
    p[3] = outA;
  }
  std::vector<float> pixels_;
};

// --- Shapes (pixel coordinates, y down) ---

auto Disc(float cx, float cy, float r) {
  // The closures here capture by value, since they outlive the parameters of the function that
  // returns them.
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}
// The width w runs inwards from r: radius 29 and width 4 cover 25..29, so a ring shares the outer
// edge of a disc of the same radius.
auto Ring(float cx, float cy, float r, float w) {
  return [=](float x, float y) {
    float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
    return d2 <= r * r && d2 >= (r - w) * (r - w);
  };
}
auto RoundRect(float x0, float y0, float x1, float y1, float r) {
  return [=](float x, float y) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    // The nearest point of the rectangle shrunk by r on each side; a sample counts when it is
    // within r of it. For 4,14..60,50 with r = 10, sample (5, 15) has nearest point (14, 24),
    // squared distance 162 > 100, and is cut off by the corner. Sides must be at least 2r long, or
    // the clamp bounds cross.
    float cx = std::fmax(x0 + r, std::fmin(x, x1 - r)), cy = std::fmax(y0 + r, std::fmin(y, y1 - r));
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
  };
}
// A segment of width w.
auto Segment(float ax, float ay, float bx, float by, float w) {
  return [=](float x, float y) {
    float dx = bx - ax, dy = by - ay;
    // The sample's projection as a share of the way from a to b. Clamped to 0..1 it measures from
    // the nearer end, which gives round caps. The two ends must differ, as the squared length is
    // the divisor.
    float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    float ex = ax + t * dx - x, ey = ay + t * dy - y;
    return ex * ex + ey * ey <= w * w * 0.25f;
  };
}
// A filled triangle.
auto Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  return [=](float x, float y) {
    auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
      return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    // Each value tells on which side of one edge the sample lies. Mixed signs mean outside, so
    // either winding order works and a sample on an edge counts as inside.
    float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y), d3 = side(cx, cy, ax, ay, x, y);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
  };
}
template <class A, class B>
auto Minus(A a, B b) {
  // Cutting a smaller shape from a larger one gives an outline: 19..45 minus 24..40 leaves a frame
  // 5 pixels wide.
  return [=](float x, float y) { return a(x, y) && !b(x, y); };
}

// --- Text ---

class Font {
 public:
  bool Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay
    // unchanged as long as the font is used. An empty read stops at the first test, before the
    // library sees the data.
    return !bytes_.empty() && stbtt_InitFont(&info_, bytes_.data(), stbtt_GetFontOffsetForIndex(bytes_.data(), 0));
  }

  // A coverage mask of the text centred on (cx, cy), `height` pixels from ascent to descent.
  std::vector<uint8_t> Mask(const std::string& text, float height, float cx, float cy) const {
    // Two passes over the text: the first adds up the advances to find the starting pen position,
    // the second draws. Each char is taken as one code point, which suits the ASCII labels used
    // here.
    std::vector<uint8_t> mask(kSize * kSize, 0);
    float scale = stbtt_ScaleForPixelHeight(&info_, height);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info_, &ascent, &descent, &gap);
    float width = 0.0f;
    for (char ch : text) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &advance, &bearing);
      width += static_cast<float>(advance) * scale;
    }
    // Capital letters sit centred: the baseline is half a cap height below the centre.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBox(&info_, 'H', &x0, &y0, &x1, &y1);
    // Font units run upwards, so y1 is the top of the H. With capitals 28 pixels tall and cy = 32
    // the baseline is at 46.
    float baseline = cy + static_cast<float>(y1) * scale * 0.5f;
    float pen = cx - width * 0.5f;
    for (char ch : text) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_, ch, &advance, &bearing);
      int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
      stbtt_GetCodepointBitmapBox(&info_, ch, scale, scale, &bx0, &by0, &bx1, &by1);
      int w = bx1 - bx0, h = by1 - by0;
      // A character without an outline, such as a space, has an empty box: nothing is drawn, but
      // the pen still moves on.
      if (w > 0 && h > 0) {
        std::vector<uint8_t> glyph(static_cast<size_t>(w * h));
        stbtt_MakeCodepointBitmap(&info_, glyph.data(), w, h, w, scale, scale, ch);
        // The box is relative to the pen and the baseline. Only the drawing position is rounded;
        // the pen keeps its fraction, so rounding errors do not add up along the label.
        int ox = static_cast<int>(std::lround(pen)) + bx0, oy = static_cast<int>(std::lround(baseline)) + by0;
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            int X = ox + x, Y = oy + y;
            // Text too large for the picture is cut at its edges instead of being written outside
            // the mask.
            if (X < 0 || Y < 0 || X >= kSize || Y >= kSize) continue;
            uint8_t& m = mask[static_cast<size_t>(Y * kSize + X)];
            // The larger value wins, so the blank part of one glyph's box cannot erase a neighbour
            // it overlaps.
            m = static_cast<uint8_t>(std::max<int>(m, glyph[static_cast<size_t>(y * w + x)]));
          }
        }
      }
      pen += static_cast<float>(advance) * scale;
    }
    return mask;
  }

 private:
  std::vector<unsigned char> bytes_;
  stbtt_fontinfo info_{};
};

// --- The glyphs ---

constexpr float C = kSize * 0.5f;

// Later paint covers earlier paint, so the dark face goes first, then the rim and the letter.
void FaceButton(Picture& p, const Font& font, const std::string& letter, const Colour& colour) {
  p.Paint(kDark, Disc(C, C, 29.0f));
  p.Paint(colour, Ring(C, C, 29.0f, 4.0f));
  p.PaintMask(colour, font.Mask(letter, 38.0f, C, C));
}

// Any name other than the three tested draws the triangle.
void ShapeButton(Picture& p, const std::string& shape) {
  p.Paint(kDark, Disc(C, C, 29.0f));
  p.Paint(kGrey, Ring(C, C, 29.0f, 3.0f));
  if (shape == "cross") {
    Colour c{0.45f, 0.65f, 1.0f, 1.0f};
    p.Paint(c, Segment(20, 20, 44, 44, 6));
    p.Paint(c, Segment(44, 20, 20, 44, 6));
  } else if (shape == "circle") {
    p.Paint(Colour{1.0f, 0.35f, 0.38f, 1.0f}, Ring(C, C, 14.0f, 5.0f));
  } else if (shape == "square") {
    p.Paint(Colour{0.95f, 0.5f, 0.85f, 1.0f}, Minus(RoundRect(19, 19, 45, 45, 2), RoundRect(24, 24, 40, 40, 1)));
  } else {  // triangle
    Colour c{0.3f, 0.9f, 0.7f, 1.0f};
    p.Paint(c, Minus(Triangle(C, 16, 47, 43, 17, 43), Triangle(C, 25, 39, 38.5f, 25, 38.5f)));
  }
}

// The frame is 3 pixels wide, and (C, C) is also the middle of the tab. The caller picks a text
// size that fits the label.
void Tab(Picture& p, const Font& font, const std::string& label, float textSize) {
  p.Paint(kDark, RoundRect(4, 14, 60, 50, 10));
  p.Paint(kWhite, Minus(RoundRect(4, 14, 60, 50, 10), RoundRect(7, 17, 57, 47, 7)));
  p.PaintMask(kWhite, font.Mask(label, textSize, C, C));
}

// A stick: its ring and letter, with arrows for the direction (dx, dy; 0 for both ways).
void Stick(Picture& p, const Font& font, const std::string& letter, int axis, int direction) {
  // Axis 0 is horizontal and 1 vertical; direction 1 or -1 draws one arrow and 0 draws both.
  p.Paint(kDark, Disc(C, C, 29.0f));
  p.Paint(kWhite, Ring(C, C, 29.0f, 3.0f));
  p.PaintMask(kWhite, font.Mask(letter, 24.0f, C, C));
  auto arrow = [&](float sign) {
    // Screen y runs down, so a positive vertical direction (up) points to smaller y.
    float ax = axis == 0 ? C + sign * 17.0f : C, ay = axis == 1 ? C - sign * 17.0f : C;
    // The tip is 25 pixels from the centre, just inside the ring's inner edge at 26. For axis 1
    // and sign 1 the base is at y = 15 and the tip at y = 7.
    float bx = axis == 0 ? C + sign * 25.0f : C, by = axis == 1 ? C - sign * 25.0f : C;
    // Half the arrow's base, laid across its axis.
    float nx = axis == 0 ? 0.0f : 6.0f, ny = axis == 0 ? 6.0f : 0.0f;
    p.Paint(Colour{1.0f, 0.75f, 0.2f, 1.0f}, Triangle(bx, by, ax + nx, ay + ny, ax - nx, ay - ny));
  };
  if (direction >= 0) arrow(1.0f);
  if (direction <= 0) arrow(-1.0f);
}

// A positive dy means up, against the picture's y, and lights the arm at 10..23. The lit arm is
// painted over the grey cross, so it must come last.
void Dpad(Picture& p, int dx, int dy) {
  p.Paint(kDark, Disc(C, C, 29.0f));
  p.Paint(kGrey, RoundRect(24, 10, 40, 54, 3));
  p.Paint(kGrey, RoundRect(10, 24, 54, 40, 3));
  Colour on{1.0f, 0.75f, 0.2f, 1.0f};
  if (dx > 0) p.Paint(on, RoundRect(41, 24, 54, 40, 3));
  if (dx < 0) p.Paint(on, RoundRect(10, 24, 23, 40, 3));
  if (dy > 0) p.Paint(on, RoundRect(24, 10, 40, 23, 3));
  if (dy < 0) p.Paint(on, RoundRect(24, 41, 40, 54, 3));
}

// Collects the JSON text while saving the pictures it names. The family is set first, then Begin,
// the entries and End run in that order for each controller. Strings go in unescaped, so names
// must hold no quotes or backslashes.
struct Output {
  std::filesystem::path resources;
  std::string family;
  std::string json;
  bool ok = true;
  bool firstController = true;
  bool firstGlyph = true;

  std::string Save(const Picture& picture, const std::string& name) {
    std::filesystem::path folder = resources / "Textures" / "ControllerGlyphs" / family;
    std::filesystem::create_directories(folder);
    if (!picture.Write(folder / (name + ".png"))) {
      std::fprintf(stderr, "glyphgen: cannot write %s\n", (folder / (name + ".png")).string().c_str());
      // A failed picture does not stop the run; the flag is never set back, and main turns it into
      // the exit code.
      ok = false;
    }
    // The path for the table: relative to the resources folder and without the .png ending.
    return "Textures/ControllerGlyphs/" + family + "/" + name;
  }
  void Begin(const std::string& name) {
    json += firstController ? "\n" : ",\n";
    firstController = false;
    // Each controller opens a new glyph list, whose first entry takes no comma before it.
    firstGlyph = true;
    json += "    {\"name\": \"" + name + "\", \"joystick\": \"" + family + "\", \"glyphs\": [";
  }
  void Entry(const std::string& element, const std::string& glyph, const std::string& pos = {},
             const std::string& neg = {}) {
    json += firstGlyph ? "\n" : ",\n";
    firstGlyph = false;
    json += "      {\"element\": \"" + element + "\", \"glyph\": \"" + glyph + "\"";
    // The direction keys are left out when empty, so only the sticks' entries carry them.
    if (!pos.empty()) json += ", \"glyphPos\": \"" + pos + "\"";
    if (!neg.empty()) json += ", \"glyphNeg\": \"" + neg + "\"";
    json += "}";
  }
  void End() { json += "\n    ]}"; }
};

void Family(Output& out, const Font& font, bool shapes) {
  // Set before anything else, as both Begin and Save read it. Both families use the same element
  // names, and the folder keeps their files apart.
  out.family = shapes ? "PadB" : "PadA";
  out.Begin(shapes ? "Pad with shape buttons" : "Pad with letter buttons");
  struct Face {
    const char* element;
    const char* letter;
    const char* shape;
    Colour colour;
  };
  const Face faces[] = {{"a", "A", "cross", {0.35f, 0.8f, 0.3f, 1.0f}},
                        {"b", "B", "circle", {0.95f, 0.3f, 0.3f, 1.0f}},
                        {"x", "X", "square", {0.3f, 0.55f, 1.0f, 1.0f}},
                        {"y", "Y", "triangle", {1.0f, 0.8f, 0.2f, 1.0f}}};
  for (const Face& f : faces) {
    Picture p;
    if (shapes) {
      ShapeButton(p, f.shape);
    } else {
      FaceButton(p, font, f.letter, f.colour);
    }
    out.Entry(f.element, out.Save(p, f.element));
  }
  struct Labelled {
    const char* element;
    const char* a;
    const char* b;
  };
  const Labelled tabs[] = {{"leftshoulder", "LB", "L1"},  {"rightshoulder", "RB", "R1"},
                           {"lefttrigger", "LT", "L2"},   {"righttrigger", "RT", "R2"},
                           {"leftstick", "LS", "L3"},     {"rightstick", "RS", "R3"},
                           {"back", "BACK", "SHARE"},     {"start", "START", "OPT"}};
  for (const Labelled& t : tabs) {
    Picture p;
    std::string label = shapes ? t.b : t.a;
    // BACK, SHARE and START take the small size; labels of up to three letters, OPT included, take
    // the large one.
    Tab(p, font, label, label.size() > 3 ? 14.0f : 24.0f);
    out.Entry(t.element, out.Save(p, t.element));
  }
  const struct {
    const char* element;
    int dx, dy;
  } pads[] = {{"dpup", 0, 1}, {"dpdown", 0, -1}, {"dpleft", -1, 0}, {"dpright", 1, 0}};
  for (const auto& d : pads) {
    Picture p;
    Dpad(p, d.dx, d.dy);
    out.Entry(d.element, out.Save(p, d.element));
  }
  const struct {
    const char* element;
    const char* letter;
    int axis;
  } sticks[] = {{"leftx", "L", 0}, {"lefty", "L", 1}, {"rightx", "R", 0}, {"righty", "R", 1}};
  for (const auto& s : sticks) {
    Picture whole, pos, neg;
    Stick(whole, font, s.letter, s.axis, 0);
    Stick(pos, font, s.letter, s.axis, 1);
    Stick(neg, font, s.letter, s.axis, -1);
    std::string e = s.element;
    // The three saves may run in any order: each writes its own file and returns its own path.
    out.Entry(e, out.Save(whole, e), out.Save(pos, e + "_pos"), out.Save(neg, e + "_neg"));
  }
  out.End();
}

}  // namespace

int main(int argc, char** argv) {
  // A result of zero or more ends the program with that code; a negative one lets it go on.
  if (int code = tools::CheckGeneratorArgs(argc, argv, 1, 2, "glyphgen RESOURCES [FONT]"); code >= 0) return code;
  std::filesystem::path fontFile = argc == 3 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  Font font;
  if (!font.Load(fontFile)) {
    std::fprintf(stderr, "glyphgen: cannot read the font %s\n", fontFile.string().c_str());
    // Stops before anything is written, with a code of its own; failed writes return 1.
    return 2;
  }
  Output out;
  out.resources = argv[1];
  out.json = "{\n  \"controllers\": [";
  Family(out, font, false);
  Family(out, font, true);
  out.json += "\n  ]\n}\n";
  std::filesystem::create_directories(out.resources / "Prefabs");
  // Binary mode keeps the line ends as they are, so the bytes do not depend on the platform.
  std::ofstream table(out.resources / "Prefabs" / "ControllerGlyphs.json", std::ios::binary);
  table << out.json;
  // Closing flushes the buffer, so a write that fails only then still shows in the test below.
  table.close();
  if (!table || !out.ok) {
    std::fprintf(stderr, "glyphgen: cannot write the glyph table\n");
    return 1;
  }
  std::printf("glyphs: 2 families, table %s\n", (out.resources / "Prefabs" / "ControllerGlyphs.json").string().c_str());
  return 0;
}
