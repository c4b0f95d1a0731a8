#pragma once
// Low-poly car bodies made of blocks: boxes whose top face may be drawn in at the front, the back
// and the sides (a windscreen, a rear window, a narrower roof), merged into one mesh so one
// renderer, and one material, paints a whole body.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace game {

struct BodyBlock {
  engine::Vec3 center{0.0f};  // m, in the car's axes
  engine::Vec3 size{1.0f};    // m: width (x), height (y), length (z) of the bottom face
  float topFrontInset = 0.0f;  // m the top face stops short of the front
  float topBackInset = 0.0f;   // m the top face stops short of the back
  float topSideInset = 0.0f;   // m the top face is drawn in on each side
};

// One mesh of every block.
std::shared_ptr<engine::Mesh> BuildBodyMesh(std::string name, const std::vector<BodyBlock>& blocks);

}  // namespace game
