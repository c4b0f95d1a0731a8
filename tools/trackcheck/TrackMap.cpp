/*
 * Paints a track seen from above into a pixel buffer and writes it as a PNG, either as a coloured
 * plan or as a white silhouette. Both drawing functions first work out a world rectangle, because
 * it fixes the scale and origin that later shapes are placed by. They then paint from back to
 * front, each shape replacing the pixels under it. The road and the arena's size come from the
 * track data, but placed objects are looked up by name in the world and matched to track items by
 * index, so the world must have been built from the same track.
 */
#include "TrackMap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/World.h"

namespace trackcheck {

namespace {

using engine::Vec3;

struct Rgb {
  uint8_t r, g, b;
};

// An RGBA canvas addressed in world metres: x runs to the right and z runs up the picture, so the
// largest z is row 0, and height is ignored. Shapes are clipped to the canvas, so drawing partly
// or wholly outside it is allowed. Alpha is 0 where nothing was painted and 255 where something
// was, with values between only after Shrunk.
class Picture {
 public:
  // A plan of the world rectangle, `most` pixels along its longer side.
  Picture(float minX, float minZ, float maxX, float maxZ, int most) {
    float span = std::max(maxX - minX, maxZ - minZ);
    // One scale serves both axes, so shapes keep their proportions. A span under 1 m counts as 1
    // m, which avoids dividing by zero. A 240 x 120 m rectangle at `most` 1200 gives 5 pixels per
    // metre and a picture of 1201 x 601.
    scale_ = static_cast<float>(most) / std::max(span, 1.0f);
    width_ = std::max(16, static_cast<int>((maxX - minX) * scale_) + 1);
    height_ = std::max(16, static_cast<int>((maxZ - minZ) * scale_) + 1);
    minX_ = minX;
    maxZ_ = maxZ;
    pixels_.assign(static_cast<size_t>(width_ * height_ * 4), 0);
  }
  // A square picture of `size` pixels with the world rectangle centred in it, `margin` pixels
  // clear on its longer side; everything starts clear.
  static Picture Square(float minX, float minZ, float maxX, float maxZ, int size, int margin) {
    // The constructor is used here only for its scale, taken from the size less both margins; the
    // dimensions, buffer and origin are then replaced. With size 1024, margin 64 and a world 448 m
    // wide, the scale is 896 / 448 = 2, half the picture covers 256 m, and the world's left edge
    // lands 32 m, or 64 pixels, in.
    Picture p(minX, minZ, maxX, maxZ, size - 2 * margin);
    p.width_ = p.height_ = size;
    p.pixels_.assign(static_cast<size_t>(size * size * 4), 0);
    float cx = (minX + maxX) * 0.5f, cz = (minZ + maxZ) * 0.5f;
    float half = static_cast<float>(size) * 0.5f / p.scale_;
    p.minX_ = cx - half;
    p.maxZ_ = cz + half;
    return p;
  }

  void Fill(Rgb c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) Set(i, c);
  }

  // A filled disc at a world point, `radius` m (at least one pixel).
  void Disc(const Vec3& p, float radius, Rgb c) {
    float cx = (p.x - minX_) * scale_, cy = (maxZ_ - p.z) * scale_;
    // In pixels, and close to half a pixel's diagonal (0.707), so a tiny radius still catches a
    // pixel centre almost wherever it falls.
    float r = std::max(radius * scale_, 0.7f);
    int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    // The loop bounds do the clipping, since Put does not check its coordinates.
    for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) {
        float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (dx * dx + dy * dy <= r * r) Put(x, y, c);
      }
    }
  }

  // A filled rectangle between two world corners.
  void Rect(const Vec3& a, const Vec3& b, Rgb c) {
    int x0 = static_cast<int>((std::min(a.x, b.x) - minX_) * scale_), x1 = static_cast<int>((std::max(a.x, b.x) - minX_) * scale_);
    // The larger z gives the smaller row, so the maximum z sets y0 and the minimum sets y1.
    int y0 = static_cast<int>((maxZ_ - std::max(a.z, b.z)) * scale_), y1 = static_cast<int>((maxZ_ - std::min(a.z, b.z)) * scale_);
    for (int y = std::max(0, y0); y <= std::min(height_ - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(width_ - 1, x1); ++x) Put(x, y, c);
    }
  }

  // A ring at a world point, `radius` m.
  void Ring(const Vec3& p, float radius, Rgb c, float thickness = 0.0f) {
    // About one disc per pixel of circumference, so the discs overlap into an unbroken ring. A
    // radius of 8 m at 5 pixels per metre is 40 pixels: 240 steps round a circumference of 251
    // pixels.
    int steps = std::max(24, static_cast<int>(radius * scale_ * 6.0f));
    for (int k = 0; k < steps; ++k) {
      float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(steps);
      Disc(p + Vec3(std::sin(a), 0.0f, std::cos(a)) * radius, thickness * 0.5f, c);
    }
  }

  // A line `thickness` m wide (one pixel when 0).
  void Line(const Vec3& a, const Vec3& b, Rgb c, float thickness = 0.0f) {
    float length = std::hypot(b.x - a.x, b.z - a.z) * scale_;
    // Two discs per pixel of length leave no gaps. At least one step keeps the division below
    // valid when both ends coincide, which draws a dot.
    int steps = std::max(1, static_cast<int>(length * 2.0f));
    for (int k = 0; k <= steps; ++k) {
      Disc(glm::mix(a, b, static_cast<float>(k) / static_cast<float>(steps)), thickness * 0.5f, c);
    }
  }

  // Every `factor` x `factor` block averaged into one pixel (colour weighted by coverage).
  Picture Shrunk(int factor) const {
    Picture out = *this;
    // The origin is kept from the copy and only the scale changes, so world points still map
    // correctly on the smaller picture. Rows and columns left over when the size is not a multiple
    // of `factor` are dropped.
    out.width_ = width_ / factor;
    out.height_ = height_ / factor;
    out.scale_ = scale_ / static_cast<float>(factor);
    out.pixels_.assign(static_cast<size_t>(out.width_ * out.height_ * 4), 0);
    for (int y = 0; y < out.height_; ++y) {
      for (int x = 0; x < out.width_; ++x) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int sy = 0; sy < factor; ++sy) {
          for (int sx = 0; sx < factor; ++sx) {
            size_t i = static_cast<size_t>(((y * factor + sy) * width_ + x * factor + sx) * 4);
            uint32_t a = pixels_[i + 3];
            // Weighting by alpha keeps the black of unpainted pixels out of the colour, which
            // would otherwise darken the edges. With 4 of 16 pixels white, the result is full
            // white (255) at alpha (1020 + 8) / 16 = 64.
            for (int k = 0; k < 3; ++k) sum[k] += pixels_[i + static_cast<size_t>(k)] * a;
            sum[3] += a;
          }
        }
        size_t o = static_cast<size_t>((y * out.width_ + x) * 4);
        uint32_t n = static_cast<uint32_t>(factor * factor);
        // A wholly clear block has no weight to divide by and becomes black at alpha 0.
        for (int k = 0; k < 3; ++k) out.pixels_[o + static_cast<size_t>(k)] = static_cast<uint8_t>(sum[3] ? sum[k] / sum[3] : 0);
        out.pixels_[o + 3] = static_cast<uint8_t>((sum[3] + n / 2) / n);
      }
    }
    return out;
  }

  // RGB (a plan), or RGBA with the clear parts transparent (a silhouette).
  bool Write(const std::string& file, bool alpha = false) const {
    if (alpha) return stbi_write_png(file.c_str(), width_, height_, 4, pixels_.data(), width_ * 4) != 0;
    // Alpha is dropped here, so pixels never painted would come out black; a plan needs Fill
    // first.
    std::vector<uint8_t> rgb(static_cast<size_t>(width_ * height_ * 3));
    for (size_t i = 0, o = 0; i < pixels_.size(); i += 4, o += 3) {
      rgb[o] = pixels_[i];
      rgb[o + 1] = pixels_[i + 1];
      rgb[o + 2] = pixels_[i + 2];
    }
    return stbi_write_png(file.c_str(), width_, height_, 3, rgb.data(), width_ * 3) != 0;
  }

 private:
  // `i` is the byte offset of a pixel's first channel, a multiple of 4. Painting replaces the old
  // colour without blending and makes the pixel opaque.
  void Set(size_t i, Rgb c) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = 255;
  }
  void Put(int x, int y, Rgb c) { Set(static_cast<size_t>((y * width_ + x) * 4), c); }

  // Pixels per metre, then the world x of the left edge and the world z of the top edge.
  float scale_ = 1.0f, minX_ = 0.0f, maxZ_ = 0.0f;
  int width_ = 16, height_ = 16;
  std::vector<uint8_t> pixels_;
};

// Types not listed are drawn white, the same colour as the walls.
Rgb ColourOf(const std::string& type) {
  if (type == "ClippingPoint") return {230, 40, 40};
  if (type == "DriftLine") return {255, 120, 120};
  if (type == "Donut" || type == "DonutChallenge") return {255, 150, 0};
  if (type == "SpinZone" || type == "SpinChallenge") return {200, 60, 220};
  if (type == "BonusBlock" || type == "BlockChallenge") return {60, 220, 230};
  if (type == "SpeedTrap") return {255, 255, 0};
  if (type == "Gong" || type == "BellChallenge") return {230, 180, 40};
  if (type == "BoxLanding") return {60, 200, 80};
  if (type == "TracksideTire") return {20, 20, 20};
  if (type == "SolidObject") return {160, 90, 50};
  if (type == "Cone") return {255, 110, 10};
  return {255, 255, 255};
}

}  // namespace

bool DrawMap(engine::World& world, const game::TrackData& track, const std::string& file) {
  Vec3 lo(1e9f), hi(-1e9f);
  if (game::HasRoad(track.kind)) {
    for (const auto& s : track.road.samples()) {
      // Half the road, the gap to the wall and 25 m of verge beyond it, taken on every side of
      // each sample.
      float reach = s.width * 0.5f + track.wallGap + 25.0f;
      lo = glm::min(lo, s.position - Vec3(reach));
      hi = glm::max(hi, s.position + Vec3(reach));
    }
  } else {
    lo = Vec3(-track.arenaSize.x * 0.5f - 10.0f, 0.0f, -track.arenaSize.y * 0.5f - 10.0f);
    hi = Vec3(track.arenaSize.x * 0.5f + 10.0f, 0.0f, track.arenaSize.y * 0.5f + 10.0f);
  }
  Picture picture(lo.x, lo.z, hi.x, hi.z, 1200);
  // The verge is whatever later shapes leave uncovered, so this has to come before them.
  picture.Fill({60, 120, 55});
  const Rgb road{90, 90, 96}, wall{240, 240, 240};
  if (game::HasRoad(track.kind)) {
    const auto& samples = track.road.samples();
    for (const auto& s : samples) picture.Disc(s.position, s.width * 0.5f, road);
    // A second pass, because a later sample's road disc could otherwise cover wall dots already
    // drawn, above all with a small wall gap or in a tight bend.
    for (const auto& s : samples) {
      for (float side : {-1.0f, 1.0f}) picture.Disc(s.position + s.right * (side * (s.width * 0.5f + track.wallGap)), 0.25f, wall);
    }
    // The finish (white) and the grid (blue).
    float finishS = track.road.closed() ? track.finishStation : track.road.length() - 5.0f;
    // On an open road the finish is drawn 5 m short of the end, for example at 995 m of 1000.
    auto f = track.road.At(finishS);
    picture.Line(f.position - f.right * (f.width * 0.5f), f.position + f.right * (f.width * 0.5f), wall);
  } else {
    float hx = track.arenaSize.x * 0.5f, hz = track.arenaSize.y * 0.5f;
    picture.Rect({-hx, 0.0f, -hz}, {hx, 0.0f, hz}, road);
    picture.Line({-hx, 0, -hz}, {hx, 0, -hz}, wall);
    picture.Line({hx, 0, -hz}, {hx, 0, hz}, wall);
    picture.Line({hx, 0, hz}, {-hx, 0, hz}, wall);
    picture.Line({-hx, 0, hz}, {-hx, 0, -hz}, wall);
  }
  if (engine::GameObject* w = world.Find("Waypoints")) {
    for (engine::Transform* t : w->transform().children()) picture.Disc(t->position(), 1.0f, {250, 250, 120});
  }
  // Child k of the named object is taken to be item k of the list, so both must be in the same
  // order. A missing object is skipped. Children without an item become "SolidObject" under
  // "Pillars" and "Cone" elsewhere; the branches that read an item unconditionally need other
  // types, so they never index past the list.
  auto group = [&](const char* name, const std::vector<game::TrackItem>* items) {
    engine::GameObject* g = world.Find(name);
    if (!g) return;
    const auto& children = g->transform().children();
    for (size_t k = 0; k < children.size(); ++k) {
      engine::Transform* t = children[k];
      std::string type = items && k < items->size() ? (*items)[k].type : std::string(name == std::string("Pillars") ? "SolidObject" : "Cone");
      Rgb c = ColourOf(type);
      if (type == "Donut" || type == "SpinZone" || type == "DonutChallenge" || type == "SpinChallenge") {
        float r = (*items)[k].Number("radius", type == "SpinZone" ? 6.0f : 8.0f);
        picture.Ring(t->position(), r, c);
        picture.Disc(t->position(), 1.0f, c);
      } else if (type == "DriftLine") {
        for (engine::Transform* dot : t->children()) picture.Disc(dot->position(), 1.2f, c);
      } else if (type == "SolidObject" || type == "SpeedTrap") {
        // Its box, as laid (turned with the object).
        Vec3 size = items ? (*items)[k].Vector("size", type == "SpeedTrap" ? Vec3(1.0f, 3.0f, 12.0f) : Vec3(2.0f))
                          : Vec3(1.0f);
        // The box is sampled every 0.4 m along its own axes and each point is then turned into the
        // world, as Rect can only fill boxes aligned with the picture. A 1 m side gives points at
        // -0.5, -0.1 and 0.3.
        for (float x = -size.x * 0.5f; x <= size.x * 0.5f; x += 0.4f) {
          for (float z = -size.z * 0.5f; z <= size.z * 0.5f; z += 0.4f) {
            Vec3 local(x, 0.0f, z);
            picture.Disc(t->position() + t->rotation() * local, 0.0f, c);
          }
        }
      } else if (type == "ClippingPoint") {
        picture.Ring(t->position(), (*items)[k].Number("reach", 6.0f), c);
        picture.Disc(t->position(), 1.0f, c);
      } else {
        picture.Disc(t->position(), 1.0f, c);
      }
    }
  };
  group("Elements", &track.elements);
  group("Pillars", nullptr);
  group("Cones", nullptr);
  if (engine::GameObject* v = world.Find("Volumes")) {
    for (engine::Transform* t : v->transform().children()) {
      // Matches names that begin with this text, whatever follows. The disc has a fixed size and
      // marks the volume's middle, not its extent.
      if (t->gameObject()->name.rfind("OutOfBoundsReset", 0) == 0) picture.Disc(t->position(), 3.0f, {40, 100, 220});
    }
  }
  // Drawn last, so that the start and its 8 m heading line lie on top of everything else.
  if (engine::GameObject* marker = world.Find("PlayerPrefabPosition")) {
    Vec3 p = marker->transform().position();
    picture.Disc(p, 2.0f, {40, 80, 255});
    picture.Line(p, p + marker->transform().forward() * 8.0f, {40, 80, 255});
  }
  return picture.Write(file);
}

}  // namespace trackcheck

namespace trackcheck {

// For a road only the track data is used; the world's objects are read just for an arena.
bool DrawSilhouette(engine::World& world, const game::TrackData& track, const std::string& file, int size) {
  const Rgb white{255, 255, 255};
  constexpr int kFine = 4;  // Drawn this many times larger, then shrunk: smooth edges
  const int margin = size / 16;
  Vec3 lo(1e9f), hi(-1e9f);
  const bool road = game::HasRoad(track.kind);
  if (road) {
    for (const auto& s : track.road.samples()) {
      lo = glm::min(lo, s.position - Vec3(s.width * 0.5f));
      hi = glm::max(hi, s.position + Vec3(s.width * 0.5f));
    }
  }
  // A road without samples leaves the bounds inverted (1e9 against -1e9), so the arena's size is
  // used to give the picture a valid rectangle.
  if (!road || lo.x > hi.x) {
    // The extra 3 m is half the barrier's 6 m thickness, which keeps its outer half inside the
    // rectangle and clear of the margin.
    lo = Vec3(-track.arenaSize.x * 0.5f - 3.0f, 0.0f, -track.arenaSize.y * 0.5f - 3.0f);
    hi = Vec3(track.arenaSize.x * 0.5f + 3.0f, 0.0f, track.arenaSize.y * 0.5f + 3.0f);
  }
  Picture picture = Picture::Square(lo.x, lo.z, hi.x, hi.z, size * kFine, margin * kFine);
  if (road) {
    for (const auto& s : track.road.samples()) picture.Disc(s.position, s.width * 0.5f, white);
  } else {
    // An arena: its barrier and what stands in it.
    float hx = track.arenaSize.x * 0.5f, hz = track.arenaSize.y * 0.5f;
    const Vec3 corners[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
    for (int k = 0; k < 4; ++k) picture.Line(corners[k], corners[(k + 1) % 4], white, 6.0f);
    // Pairs children with items by index as DrawMap does, but anything without an item gets an
    // empty type and so a plain disc. Rings and dots are thicker than on the plan, because a line
    // one pixel wide at the enlarged scale would fade to a faint trace when shrunk.
    auto group = [&](const char* name, const std::vector<game::TrackItem>* items) {
      engine::GameObject* g = world.Find(name);
      if (!g) return;
      const auto& children = g->transform().children();
      for (size_t k = 0; k < children.size(); ++k) {
        engine::Transform* t = children[k];
        std::string type = items && k < items->size() ? (*items)[k].type : std::string();
        if (type == "Donut" || type == "SpinZone" || type == "DonutChallenge" || type == "SpinChallenge") {
          picture.Ring(t->position(), (*items)[k].Number("radius", type == "SpinZone" ? 6.0f : 8.0f), white, 3.0f);
        } else if (type == "DriftLine") {
          for (engine::Transform* dot : t->children()) picture.Disc(dot->position(), 1.8f, white);
        } else {
          picture.Disc(t->position(), 2.5f, white);
        }
      }
    };
    group("Elements", &track.elements);
    group("Pillars", nullptr);
    group("Cones", nullptr);
  }
  // The enlarged side is an exact multiple of kFine, so shrinking gives exactly `size` pixels.
  // Alpha must be written, as it holds both the clear background and the smoothed edges.
  return picture.Shrunk(kFine).Write(file, true);
}

}  // namespace trackcheck
