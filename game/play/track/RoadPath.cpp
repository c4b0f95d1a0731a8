/*
 * Turns a few road points into samples about one metre apart and answers questions by distance
 * along the road. The constructor draws a dense curve, measures its length on the ground,
 * resamples it evenly and then derives directions from neighbouring samples. At blends two
 * samples, and Place and Gradient build on it. Fewer than two points, or a length that is zero,
 * not finite or above the limit, leave no samples; At then returns a default sample and Gradient
 * returns 0.
 */
#include "game/play/track/RoadPath.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Centripetal Catmull-Rom between p1 and p2 (no loops or cusps at uneven spacing), over
// (x, z, width, height); the knots count ground distance only.
glm::vec4 CatmullRom(const glm::vec4& p0, const glm::vec4& p1, const glm::vec4& p2, const glm::vec4& p3, float t) {
  auto knot = [](float ti, const glm::vec4& a, const glm::vec4& b) {
    float d = glm::length(glm::vec2(b.x - a.x, b.y - a.y));
    // The square root of the distance is what makes the curve centripetal: points 9 apart get
    // knots 3 apart. The lower bound keeps the knots of coincident points distinct, since their
    // differences are divisors below.
    return ti + std::sqrt(std::max(d, 1e-4f));
  };
  float t0 = 0.0f, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  // Maps t from 0..1 onto the middle knot span, so 0 gives p1 and 1 gives p2.
  float u = t1 + (t2 - t1) * t;
  glm::vec4 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
  glm::vec4 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
  glm::vec4 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
  glm::vec4 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
  glm::vec4 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
  return (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
}

}  // namespace

RoadPath::RoadPath(const std::vector<RoadPoint>& points, bool closed) : closed_(closed) {
  size_t n = points.size();
  if (n < 2) return;
  // (x, z, width, height) as a 4-vector; the curve's first two components are the ground plane.
  std::vector<glm::vec4> p;
  for (const RoadPoint& r : points) p.emplace_back(r.x, r.z, r.width, r.y);
  for (const RoadPoint& r : points) climbs_ = climbs_ || r.y != points.front().y;
  // Supplies the neighbours beyond the ends that the curve needs. A closed road wraps round, and
  // the second modulo handles negative indices: with 5 points, -1 becomes 4. An open road mirrors
  // its end: x values 10 and 14 give 6 before the first.
  auto at = [&](long i) -> glm::vec4 {
    long m = static_cast<long>(n);
    if (closed) return p[static_cast<size_t>(((i % m) + m) % m)];
    if (i < 0) return p[0] * 2.0f - p[1];
    if (i >= m) return p[n - 1] * 2.0f - p[n - 2];
    return p[static_cast<size_t>(i)];
  };
  // Dense points along the curve, then one sample per metre of arc length.
  std::vector<glm::vec4> dense;
  long segments = static_cast<long>(closed ? n : n - 1);
  constexpr int kSteps = 64;
  for (long i = 0; i < segments; ++i) {
    for (int k = 0; k < kSteps; ++k) {
      // The fraction stops at 63/64, so a joint is added once, as the start of the next segment;
      // the very last point is added after the loop.
      dense.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), static_cast<float>(k) / kSteps));
    }
  }
  dense.push_back(closed ? dense.front() : p[n - 1]);
  std::vector<float> along(dense.size(), 0.0f);
  for (size_t i = 1; i < dense.size(); ++i) {
    along[i] = along[i - 1] + glm::length(glm::vec2(dense[i].x - dense[i - 1].x, dense[i].y - dense[i - 1].y));
  }
  length_ = along.back();
  // Written as a negation so that a NaN length is rejected too.
  if (!(length_ > 0.0f) || !std::isfinite(length_) || length_ > kMaxLength) {
    length_ = 0.0f;
    return;
  }
  // For a length of 100.4 a closed road gets 100 samples, at 0 to 99, with the gap back to the
  // start 1.4 long. An open one gets 101, at 0 to 100.
  int count = std::max(2, static_cast<int>(std::floor(length_)) + (closed ? 0 : 1));
  // Carries over between samples, as s only grows, so the dense points are walked once.
  size_t j = 0;
  for (int k = 0; k < count; ++k) {
    // The limit matters for very short roads: an open road 0.5 long gets samples at 0 and 0.5.
    float s = std::min(static_cast<float>(k), length_);
    while (j + 2 < along.size() && along[j + 1] < s) ++j;
    float span = along[j + 1] - along[j];
    float f = span > 0.0f ? (s - along[j]) / span : 0.0f;
    glm::vec4 q = glm::mix(dense[j], dense[j + 1], f);
    Sample sample;
    sample.position = engine::Vec3(q.x, q.w, q.y);
    sample.width = q.z;
    sample.s = s;
    samples_.push_back(sample);
  }
  for (size_t i = 0; i < samples_.size(); ++i) {
    // The direction at a sample runs from its predecessor to its successor; at an open end the
    // sample itself stands in for the missing neighbour.
    size_t a = i == 0 ? (closed ? samples_.size() - 1 : 0) : i - 1;
    size_t b = i + 1 == samples_.size() ? (closed ? 0 : i) : i + 1;
    engine::Vec3 t = samples_[b].position - samples_[a].position;
    // Flattened so that the tangent and the right vector stay horizontal on slopes.
    t.y = 0.0f;
    t = glm::length(t) > 0.0f ? glm::normalize(t) : engine::Vec3(0.0f, 0.0f, 1.0f);
    samples_[i].tangent = t;
    // x right, z forward: the right of +z is +x.
    samples_[i].right = engine::Vec3(t.z, 0.0f, -t.x);
  }
}

RoadPath::Sample RoadPath::At(float s) const {
  if (samples_.empty()) return {};
  if (closed_) {
    // fmod keeps the sign, so on a road 100 long -30 stays -30 and the next line makes it 70.
    s = std::fmod(s, length_);
    if (s < 0.0f) s += length_;
  } else {
    s = std::clamp(s, 0.0f, samples_.back().s);
  }
  // Samples sit one unit apart, so the whole part of s is the index. The limit covers a closed
  // road's last gap: with length 100.4, s = 100.2 uses sample 99 and blends towards sample 0 by
  // 1.2 / 1.4.
  size_t i = std::min(static_cast<size_t>(std::floor(s)), samples_.size() - 1);
  const Sample& a = samples_[i];
  const Sample& b = (i + 1 < samples_.size()) ? samples_[i + 1] : (closed_ ? samples_[0] : samples_[i]);
  float bs = (i + 1 < samples_.size()) ? b.s : (closed_ ? length_ : a.s);
  float f = bs > a.s ? (s - a.s) / (bs - a.s) : 0.0f;
  Sample out = a;
  out.position = glm::mix(a.position, b.position, f);
  out.width = a.width + (b.width - a.width) * f;
  engine::Vec3 t = glm::mix(a.tangent, b.tangent, f);
  // Opposite tangents can blend to zero, which cannot be normalised.
  out.tangent = glm::length(t) > 0.0f ? glm::normalize(t) : a.tangent;
  out.right = engine::Vec3(out.tangent.z, 0.0f, -out.tangent.x);
  out.s = s;
  return out;
}

engine::Vec3 RoadPath::Place(float s, float d) const {
  Sample sample = At(s);
  // Positive d lies to the right and negative to the left, at the height of the road's centre.
  return sample.position + sample.right * d;
}

float RoadPath::Gradient(float s) const {
  if (samples_.size() < 2) return 0.0f;
  // Slope is the height difference over a two-unit span: a rise of 0.1 gives 0.05. On a closed
  // road At wraps both ends.
  float a = s - 1.0f, b = s + 1.0f;
  if (!closed_) {
    // At an open road's ends the span is cut to the road.
    a = std::clamp(a, 0.0f, samples_.back().s);
    b = std::clamp(b, 0.0f, samples_.back().s);
  }
  // Past either end of an open road both limits clamp to the same place, which would divide by
  // zero.
  if (!(b > a)) return 0.0f;
  return (At(b).position.y - At(a).position.y) / (b - a);
}

}  // namespace game
