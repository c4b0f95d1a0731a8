/*
 * Assembles course elements from code. Build matches a track item's type, reads its fields with
 * defaults and calls one builder, which hangs colliders, behaviours and drawn shapes on the given
 * root. Shared helpers make the paints, shapes, triggers, flat texts and discs. Where a collider
 * sits matters: it shares an object with the behaviour that reacts to it, while looks are separate
 * child objects.
 */
#include "game/play/course/prefabs/CoursePrefabs.h"

#include <cmath>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/play/course/challenges/RingChallenges.h"
#include "game/play/course/challenges/TouchChallenges.h"
#include "game/play/course/lines/DriftLine.h"
#include "game/play/course/lines/DriftLineDot.h"
#include "game/play/course/obstacles/ClippingPoint.h"
#include "game/play/course/obstacles/DonutZone.h"
#include "game/play/course/obstacles/SpinZone.h"
#include "game/play/course/pieces/BonusBlock.h"
#include "game/play/course/pieces/Gong.h"
#include "game/play/course/pieces/SmallPieces.h"
#include "game/play/course/pieces/SpeedTrap.h"
#include "game/play/track/TrackData.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::Vec4;
using engine::PrimitiveType;

// Makes a new material on each call, so changing one element's paint leaves the others alone.
// Transparent paint is also unlit.
std::shared_ptr<engine::Material> Paint(const char* name, Vec4 colour, bool transparent = false) {
  auto m = std::make_shared<engine::Material>(name, colour);
  if (transparent) {
    m->blendMode = engine::BlendMode::Transparent;
    m->lit = false;
  }
  return m;
}

// A drawn shape under `parent` at a local pose and scale.
GameObject* Shape(GameObject& parent, const char* name, PrimitiveType type, const Vec3& position, const Vec3& scale,
                  std::shared_ptr<engine::Material> material) {
  GameObject* o = engine::CreatePrimitive(parent.world(), type, name, std::move(material));
  // Parenting comes before the pose, so the position and scale below are read in the parent's
  // axes.
  o->transform().SetParent(&parent.transform(), false);
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalScale(scale);
  return o;
}

// The red target: a shape in the shared red, given its own copy ("Red (Instance)") that the
// cooldown fades.
GameObject* Target(GameObject& parent, PrimitiveType type, const Vec3& position, const Vec3& scale) {
  // Makes sure the shared red exists before it is looked up below; repeat calls leave a registered
  // material as it is.
  CoursePrefabs::RegisterMaterials();
  GameObject* o = Shape(parent, "Target", type, position, scale, engine::Materials::Find("Materials/Red"));
  // The result is not needed: the call itself gives the renderer its own copy, so fading one
  // target does not fade the shared red.
  o->GetComponent<engine::MeshRenderer>()->material();
  return o;
}

// A 3D text lying flat, its top towards +z, readable from above; hidden until it fades in.
engine::TextMesh* FlatText(GameObject& parent, const char* name, const std::string& text, const Vec3& position,
                           float size, Vec4 colour, bool hidden) {
  GameObject* o = parent.world().CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(position);
  o->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  auto* mesh = o->AddComponent<engine::TextMesh>();
  mesh->text = text;
  mesh->characterSize = size;
  mesh->anchor = engine::TextAnchor::MiddleCenter;
  mesh->alignment = engine::TextAlignment::Center;
  mesh->color = colour;
  // Hiding zeroes only the material's alpha. The text's own colour stays as given, ready for when
  // the material is faded in.
  if (hidden) mesh->material()->color.w = 0.0f;
  return mesh;
}

// An empty child on the parent's layer, so colliders added to it belong to the same layer as the
// root's.
GameObject* Child(GameObject& parent, const char* name, const Vec3& position = Vec3(0.0f)) {
  GameObject* o = parent.world().CreateObject(name, &parent.transform());
  o->transform().SetLocalPosition(position);
  o->layer = parent.layer;
  return o;
}

engine::SphereCollider* TriggerSphere(GameObject& o, float radius) {
  auto* sphere = o.AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetTrigger(true);
  return sphere;
}

// Size is in full edge lengths, not half extents: a box 2 m high centred at y 1 stands from 0 to
// 2.
engine::BoxCollider* Box(GameObject& o, const Vec3& size, const Vec3& centre, bool trigger) {
  auto* box = o.AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  box->SetTrigger(trigger);
  return box;
}

// The full disc and the growing one of a zone or ring.
void Discs(GameObject& root, float radius, Vec4 colour, GameObject*& full, GameObject*& growing) {
  // The cylinder is 1 m across at scale 1, so twice the radius makes the disc as wide as the
  // trigger: radius 8 gives 16.
  full = Shape(root, "FullDisc", PrimitiveType::Cylinder, {0.0f, 0.03f, 0.0f}, {2.0f * radius, 0.01f, 2.0f * radius},
               Paint("DiscFull", Vec4(1.0f, 1.0f, 1.0f, 0.25f), true));
  // Starts with no width, and lies 2 cm above the full disc so that the two do not share a plane.
  growing = Shape(root, "ProgressDisc", PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f}, {0.0f, 0.01f, 0.0f},
                  Paint("DiscProgress", colour, true));
}

// A zone; with `post` its red target is a solid centre post a car can hit, else a red mark on
// the ground that a car spins over.
template <class Zone>
void SpinningZone(GameObject& root, float radius, const char* label, Vec4 colour, bool post) {
  // The trigger, the solid post if there is one and the zone component share this child. The
  // target, discs and texts hang from the root beside it.
  GameObject* zone = Child(root, "Zone");
  TriggerSphere(*zone, radius);
  if (post) {
    Box(*zone, {1.2f, 2.0f, 1.2f}, {0.0f, 1.0f, 0.0f}, false);
    // At scale 1 the cylinder is 2 m tall, so this look fills the height of the solid box above.
    Target(root, PrimitiveType::Cylinder, {0.0f, 1.0f, 0.0f}, {1.2f, 1.0f, 1.2f});
  } else {
    Target(root, PrimitiveType::Cylinder, {0.0f, 0.06f, 0.0f}, {2.4f, 0.02f, 2.4f});
  }
  GameObject *full = nullptr, *growing = nullptr;
  Discs(root, radius, colour, full, growing);
  // The label lies 1.2 m beyond the trigger's edge: radius 8 puts it at z 9.2.
  FlatText(root, "Label", label, {0.0f, 0.1f, radius + 1.2f}, 1.6f, Vec4(1.0f), true);
  // Empty and hidden at first; at 2.2 m it clears the top of the 2 m post.
  FlatText(root, "ScoreDisplay", "", {0.0f, 2.2f, 0.0f}, 2.0f, Vec4(1.0f, 0.9f, 0.2f, 1.0f), true);
  auto* component = zone->AddComponent<Zone>();
  component->fullDisc = full;
  component->progressDisc = growing;
}

// Unlike a zone, a ring keeps its trigger and component on the root itself, and its texts are
// visible from the start.
template <class Ring>
void RingObject(GameObject& root, float radius, const char* label) {
  TriggerSphere(root, radius);
  GameObject *full = nullptr, *growing = nullptr;
  Discs(root, radius, Vec4(0.2f, 0.6f, 1.0f, 0.6f), full, growing);
  FlatText(root, "Label", label, {0.0f, 0.1f, radius + 1.2f}, 1.4f, Vec4(0.7f, 0.85f, 1.0f, 1.0f), false);
  engine::TextMesh* angle = FlatText(root, "Angle", "0\u00b0", {0.0f, 0.1f, 0.0f}, 1.4f, Vec4(1.0f), false);
  auto* ring = root.AddComponent<Ring>();
  ring->targetObject = full;
  ring->currentAngleObject = growing;
  ring->textDisplay = angle;
}

// Rounds to the nearest whole number, halves away from zero: 1.5 gives 2, where a plain cast would
// give 1.
int32_t Whole(float v) { return static_cast<int32_t>(std::lround(v)); }

}  // namespace

// Looks each name up before registering it, so a second call keeps the first material and
// everything that already shares it.
void CoursePrefabs::RegisterMaterials() {
  if (!engine::Materials::Find("Materials/Red")) {
    engine::Materials::Register("Materials/Red", std::make_shared<engine::Material>("Red", Vec4(0.9f, 0.08f, 0.08f, 1.0f)));
  }
  if (!engine::Materials::Find("Materials/white")) {
    engine::Materials::Register("Materials/white", std::make_shared<engine::Material>("white", Vec4(1.0f)));
  }
}

// Two nested triggers: the wide one on Point and the small one on its Marker child, each beside
// its own component. The solid post is on the root. At ground level the marker's 0.7 m circle
// clears the post's corners, which are about 0.57 m out, so a car can enter it without first being
// stopped by the post.
void CoursePrefabs::ClippingPoint(GameObject& root, float reach) {
  GameObject* point = Child(root, "Point");
  // A requested reach of 12 is cut to 8; the default of 6 passes unchanged.
  TriggerSphere(*point, std::min(reach, kClippingReachMax));
  point->AddComponent<LevelClippingPoint>();
  GameObject* marker = Child(*point, "Marker");
  TriggerSphere(*marker, kMarkerRadius);
  marker->AddComponent<ClippingPointCollider>();
  // The marker's post, solid: the car bounces off what it touches.
  Box(root, {0.8f, 2.0f, 0.8f}, {0.0f, 1.0f, 0.0f}, false);
  Target(root, PrimitiveType::Cylinder, {0.0f, 1.0f, 0.0f}, {0.8f, 1.0f, 0.8f});
  FlatText(root, "Label", "CLIP", {0.0f, 0.1f, 2.0f}, 1.4f, Vec4(1.0f), true);
}

void CoursePrefabs::Donut(GameObject& root, float radius) {
  SpinningZone<LevelDonut>(root, radius, "DONUT", Vec4(1.0f, 0.55f, 0.1f, 0.8f), true);
}

void CoursePrefabs::SpinZone(GameObject& root, float radius) {
  SpinningZone<LevelSpinZone>(root, radius, "SPIN", Vec4(0.7f, 0.2f, 1.0f, 0.8f), false);
}

void CoursePrefabs::BonusBlock(GameObject& root) {
  // The trigger is 2.4 m wide around a 1.6 m crate, which leaves 0.4 m on each side, so a car
  // driving in enters it before it touches the crate.
  Box(root, {2.4f, 2.0f, 2.4f}, {0.0f, 1.0f, 0.0f}, true);
  root.AddComponent<game::BonusBlock>();
  // The crate itself: light, so the car knocks it away.
  GameObject* crate = Child(root, "Crate", {0.0f, 0.8f, 0.0f});
  // DestroyBlocksBelow looks for this tag when the crate falls off the course; without it the body
  // would not be put to sleep there.
  crate->tag = "BonusBlock";
  // The body is on the child, so a knocked crate moves by itself while the root and its trigger
  // stay where the track placed them.
  crate->AddComponent<engine::Rigidbody>()->SetMass(15.0f);
  Box(*crate, Vec3(1.6f), Vec3(0.0f), false);
  // Drawn as a child of the crate, not of the root, so the look travels with the body.
  Shape(*crate, "CrateLook", PrimitiveType::Cube, Vec3(0.0f), Vec3(1.6f), Paint("Crate", Vec4(1.0f, 0.8f, 0.15f, 1.0f)));
}

void CoursePrefabs::SpeedTrap(GameObject& root, const Vec3& size) {
  // Raised by half its height so that the volume stands on the root's level: a height of 3 puts
  // the centre at 1.5.
  Box(root, size, {0.0f, size.y / 2.0f, 0.0f}, true);
  root.AddComponent<game::SpeedTrap>();
  // The stripe has the same x and z size as the trigger, so the drawn area is the area that pays.
  Shape(root, "Stripe", PrimitiveType::Cube, {0.0f, 0.02f, 0.0f}, {size.x, 0.02f, size.z},
        Paint("SpeedTrap", Vec4(0.15f, 0.45f, 1.0f, 1.0f)));
}

void CoursePrefabs::Gong(GameObject& root, int32_t song) {
  // Solid rather than a trigger, because Gong reacts in OnCollisionEnter, which needs real
  // contact.
  Box(root, {0.6f, 2.4f, 2.4f}, {0.0f, 1.4f, 0.0f}, false);
  root.AddComponent<game::Gong>()->songIndex = song;
  GameObject* disc = Shape(root, "GongLook", PrimitiveType::Cylinder, {0.0f, 1.4f, 0.0f}, {2.4f, 0.3f, 2.4f},
                           Paint("Gong", Vec4(0.85f, 0.65f, 0.15f, 1.0f)));
  // Turns the cylinder's axis from y to x: its height, 0.6 m at scale 0.3, then matches the box's
  // thickness, and its round faces look along x.
  disc->transform().SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
}

void CoursePrefabs::BoxLanding(GameObject& root, int32_t sound) {
  // A trigger reaching from the ground to 1 m, since BoxLanding listens to OnTriggerEnter; what
  // lands passes through it to the surface below.
  Box(root, {4.0f, 1.0f, 4.0f}, {0.0f, 0.5f, 0.0f}, true);
  root.AddComponent<game::BoxLanding>()->soundIndex = sound;
  Shape(root, "Pad", PrimitiveType::Cube, {0.0f, 0.02f, 0.0f}, {4.0f, 0.02f, 4.0f},
        Paint("Landing", Vec4(0.2f, 0.8f, 0.3f, 1.0f)));
}

void CoursePrefabs::DestroyBlocksBelow(GameObject& root, const Vec3& size) {
  // Centred on the root, unlike the speed trap's box: a height of 4 reaches 2 m above and 2 m
  // below.
  Box(root, size, Vec3(0.0f), true);
  root.AddComponent<game::DestroyBlocksBelow>();
}

void CoursePrefabs::DriftLine(GameObject& root, const Vec3& end, const Vec3& control, bool autoReset) {
  auto* line = root.AddComponent<game::DriftLine>();
  // The curve's end and control point have to be set before DotPositions is called below, as the
  // dots are laid along them.
  line->endPointLocalSpace = end;
  line->controlPointLocalSpace = control;
  line->autoReset = autoReset;
  // One material is made for the whole line and handed to each dot's look.
  auto look = Paint("Dot", line->defaultColor, true);
  int index = 0;
  for (const Vec3& at : line->DotPositions()) {
    // Numbers have at least two digits: Dot_00, Dot_01 and, on a long line, Dot_100.
    GameObject* dot = root.world().CreateObject(fmt::format("Dot_{:02}", index++), &root.transform());
    // The positions are in world space, hence SetPosition and not the local setter. The dot's
    // centre is lifted 0.5 m above the curve.
    dot->transform().SetPosition(at + Vec3(0.0f, 0.5f, 0.0f));
    TriggerSphere(*dot, DriftLineDot::COLLISION_RADIUS_DEFAULT);
    dot->AddComponent<DriftLineDot>();
    // Drops the look 0.47 m back down, so with an upright root the disc lies 3 cm above the curve
    // while the trigger stays at 0.5 m.
    Shape(*dot, "Sprite", PrimitiveType::Cylinder, {0.0f, -0.47f, 0.0f}, {1.6f, 0.01f, 1.6f}, look);
  }
}

void CoursePrefabs::BellChallenge(GameObject& root, int32_t song) {
  // Solid, with edges equal to the diameter of the drawn sphere, so the bell stops the car about
  // where it is seen.
  Box(root, Vec3(1.4f), {0.0f, 0.7f, 0.0f}, false);
  root.AddComponent<game::BellChallenge>()->songIndex = song;
  Shape(root, "BellLook", PrimitiveType::Sphere, {0.0f, 0.7f, 0.0f}, Vec3(1.4f), Paint("Bell", Vec4(0.95f, 0.8f, 0.3f, 1.0f)));
}

void CoursePrefabs::BlockChallenge(GameObject& root) {
  // A trigger, so the car drives through the block; the half-transparent look below has the same
  // size.
  Box(root, {2.0f, 1.6f, 2.0f}, {0.0f, 0.8f, 0.0f}, true);
  root.AddComponent<game::BlockChallenge>();
  Shape(root, "BlockLook", PrimitiveType::Cube, {0.0f, 0.8f, 0.0f}, {2.0f, 1.6f, 2.0f},
        Paint("Block", Vec4(0.3f, 0.9f, 0.9f, 0.5f), true));
}

void CoursePrefabs::DonutChallenge(GameObject& root, float radius) {
  RingObject<game::DonutChallenge>(root, radius, "DONUT RING");
  // The centre, solid: a hard hit starts the circle again.
  Box(root, {1.0f, 1.6f, 1.0f}, {0.0f, 0.8f, 0.0f}, false);
}

void CoursePrefabs::SpinChallenge(GameObject& root, float radius) { RingObject<game::SpinChallenge>(root, radius, "SPIN RING"); }

// Type names are matched exactly, case included, and a type that matches none leaves the root as
// it was. The second argument of each field lookup is the value used when the item does not give
// that field.
void CoursePrefabs::Build(GameObject& root, const TrackItem& item) {
  const std::string& t = item.type;
  if (t == "ClippingPoint") {
    ClippingPoint(root, item.Number("reach", kClippingReach));
  } else if (t == "Donut") {
    Donut(root, item.Number("radius", 8.0f));
  } else if (t == "SpinZone") {
    SpinZone(root, item.Number("radius", 6.0f));
  } else if (t == "BonusBlock") {
    BonusBlock(root);
  } else if (t == "SpeedTrap") {
    // By default 1 m along x and 12 m along z, so on an unturned root the trap spans the x
    // direction in which it measures speed.
    SpeedTrap(root, item.Vector("size", Vec3(1.0f, 3.0f, 12.0f)));
  } else if (t == "Gong") {
    Gong(root, Whole(item.Number("song", 1.0f)));
  } else if (t == "BoxLanding") {
    BoxLanding(root, Whole(item.Number("sound", 1.0f)));
  } else if (t == "DestroyBlocksBelow") {
    DestroyBlocksBelow(root, item.Vector("size", Vec3(4.0f)));
  } else if (t == "DriftLine") {
    // The reset flag is stored as a number: 0 or a missing field means off, any other value means
    // on.
    DriftLine(root, item.Vector("end", Vec3(10.0f, 0.0f, 0.0f)), item.Vector("control", Vec3(5.0f, 0.0f, 2.0f)),
              item.Number("autoReset", 0.0f) != 0.0f);
  } else if (t == "BellChallenge") {
    BellChallenge(root, Whole(item.Number("song", 1.0f)));
  } else if (t == "BlockChallenge") {
    BlockChallenge(root);
  } else if (t == "DonutChallenge") {
    DonutChallenge(root, item.Number("radius", 8.0f));
  } else if (t == "SpinChallenge") {
    SpinChallenge(root, item.Number("radius", 8.0f));
  }
}

}  // namespace game
