/*
 * Turns one colour table into two separate sets of materials: the "Legacy" ones published by path,
 * and the livery ones handed out by name. They share colours but not objects, so changing a
 * material in one set leaves the other as it was.
 */
#include "game/play/car/prefabs/CarMaterials.h"

#include <map>
#include <string>

namespace game {

namespace {

struct Paint {
  const char* name;  // As the liveries name it
  engine::Vec4 color;
};

// Linear RGBA of each paint.
const Paint kPaints[] = {
    {"white", {0.90f, 0.90f, 0.90f, 1.0f}},  {"Blue", {0.08f, 0.22f, 0.80f, 1.0f}},
    {"Green", {0.10f, 0.55f, 0.18f, 1.0f}},  {"Grey", {0.40f, 0.40f, 0.42f, 1.0f}},
    {"Noir", {0.04f, 0.04f, 0.05f, 1.0f}},   {"Orange", {1.00f, 0.42f, 0.03f, 1.0f}},
    {"Pink", {0.95f, 0.38f, 0.68f, 1.0f}},   {"Red", {0.82f, 0.06f, 0.05f, 1.0f}},
    {"Yellow", {0.98f, 0.82f, 0.08f, 1.0f}},
};

// Built on first use and kept from then on; the transparent comparator lets a string_view be
// looked up without making a string.
const std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& LiveryPaints() {
  static const auto paints = [] {
    std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> m;
    for (const Paint& p : kPaints) m.emplace(p.name, std::make_shared<engine::Material>(p.name, p.color));
    return m;
  }();
  return paints;
}

}  // namespace

void CarMaterials::Register() {
  for (const Paint& p : kPaints) {
    std::string name = p.name;
    // The colour table writes "White", the car manager "whiteLegacy": one paint under both.
    if (name == "white") name = "White";
    auto legacy = std::make_shared<engine::Material>(name + "Legacy", p.color);
    engine::Materials::Register("Materials/" + name + "Legacy", legacy);
    if (name == "White") engine::Materials::Register("Materials/whiteLegacy", legacy);
  }
}

std::shared_ptr<engine::Material> CarMaterials::LiveryPaint(std::string_view name) {
  auto it = LiveryPaints().find(name);
  // Names match by exact case, so "blue" gives white. The fallback needs the table to keep its
  // "white" entry, as at() throws without it.
  return it == LiveryPaints().end() ? LiveryPaints().at("white") : it->second;
}

}  // namespace game
