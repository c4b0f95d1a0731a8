/*
 * Keeps a renderer's material slots and turns them, with a mesh and a matrix, into draw items for
 * one camera. Enabling a renderer adds it to the world's RenderSystem and disabling removes it.
 * MeshRenderer's Collect takes the mesh from its MeshFilter and hands it to AddDrawItems, which
 * adds an item per slot. Materials and meshes stay shared until material(), materials() or
 * MeshFilter::mesh() makes a private copy, which is then kept.
 */
#include "engine/render/Renderer.h"

#include "engine/core/World.h"

namespace engine {

void Renderer::OnEnable() { world().GetOrCreateSystem<RenderSystem>().Add(this); }

void Renderer::OnDisable() {
  // Uses the find form, so that disabling a renderer does not create a system just to leave it.
  if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  if (materials_.empty() || !materials_[0]) return Materials::Default();
  return materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // owned_ must stay as long as materials_, since both are read with the same index. Clearing the
  // flags makes the next material() call clone again.
  owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> Renderer::material() {
  // Makes slot 0 exist, so the indexing below is valid; its null entry then falls back to the
  // default material as the base.
  if (materials_.empty()) SetSharedMaterial(nullptr);
  if (!owned_[0]) {
    const std::shared_ptr<Material> base = materials_[0] ? materials_[0] : Materials::Default();
    materials_[0] = base->Clone(base->name + " (Instance)");
    owned_[0] = true;
  }
  return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    if (owned_[i]) continue;
    const std::shared_ptr<Material> base = materials_[i] ? materials_[i] : Materials::Default();
    materials_[i] = base->Clone(base->name + " (Instance)");
    owned_[i] = true;
  }
  return materials_;
}

Bounds Renderer::bounds() const { Vec3 p = transform().position();
  return Bounds{p, p}; }

void Renderer::AddDrawItems(const std::shared_ptr<Mesh>& mesh, const Mat4& model, const CameraView& view,
                            DrawList& out) const {
  if (!mesh || mesh->triangles().empty()) return;
  // Distance along the view direction, not straight-line distance: with the camera at the origin
  // looking along +z, a model at (3, 0, 10) gets depth 10. Column 3 of the matrix is its
  // translation.
  float depth = glm::dot(Vec3(model[3]) - view.position, view.forward);
  // With no materials there is still one slot, so the mesh is drawn with the default material.
  size_t slots = std::max<size_t>(materials_.size(), 1);
  for (size_t i = 0; i < slots; ++i) {
    const std::shared_ptr<Material>& material =
        (i < materials_.size() && materials_[i]) ? materials_[i] : Materials::Default();
    DrawItem& item = out.Add(mesh, material, gameObject()->name);
    item.model = model;
    item.viewDepth = depth;
  }
}

const std::shared_ptr<Mesh>& Renderer::ScratchMesh(int passIndex) {
  size_t i = static_cast<size_t>(std::max(passIndex, 0));
  while (scratch_.size() <= i) scratch_.push_back(std::make_shared<Mesh>(gameObject()->name));
  return scratch_[i];
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
  if (!owned_) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    sharedMesh->name += " Instance";
    owned_ = true;
  }
  return sharedMesh;
}

MeshFilter* MeshRenderer::Filter() const {
  MeshFilter* filter = filter_.get();
  if (!filter) {
    filter = GetComponent<MeshFilter>();
    filter_ = filter;
  }
  return filter;
}

Bounds MeshRenderer::bounds() const {
  MeshFilter* filter = Filter();
  if (!filter || !filter->sharedMesh) return Renderer::bounds();
  return TransformBounds(filter->sharedMesh->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::Collect(const CameraView& view, DrawList& out) {
  MeshFilter* filter = Filter();
  if (!filter || !filter->sharedMesh) return;
  AddDrawItems(filter->sharedMesh, transform().localToWorldMatrix(), view, out);
}

GameObject* CreatePrimitive(World& world, PrimitiveType type, std::string name, std::shared_ptr<Material> material) {
  std::shared_ptr<Mesh> mesh = Mesh::CreatePrimitive(type);
  GameObject* object = world.CreateObject(name.empty() ? mesh->name : std::move(name));
  object->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  object->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return object;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Vec3 centre = Vec3(m * Vec4(local.center(), 1.0f));
  Vec3 extents = local.extents();
  // Each world axis extent is the sum of the absolute matrix column contributions.
  Vec3 e(0.0f);
  // Absolute values keep the box large enough under rotation. A quarter turn about z sends extents
  // (2, 1, 0) to (0, 2, 0) + (1, 0, 0) = (1, 2, 0).
  for (int axis = 0; axis < 3; ++axis) {
    e += glm::abs(Vec3(m[axis])) * extents[axis];
  }
  return Bounds::FromCenterAndExtents(centre, e);
}

}  // namespace engine
