#pragma once
// Renderers: components that draw something with materials. MeshRenderer draws the mesh of the
// MeshFilter on its object; lines, trails, particles and text meshes are renderers too.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Renderer : public Behaviour {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // --- Materials: one per slot; none means the default white material ---
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of slot 0, made on first use ("<name> (Instance)").
  std::shared_ptr<Material> material();
  // Own copies of every slot.
  std::vector<std::shared_ptr<Material>> materials();

  uint32_t layerMaskBit() const { return 1u << (gameObject()->layer & 31); }

  // World-space box around what this renderer draws.
  virtual Bounds bounds() const;
  // Adds this frame's draw items for one camera.
  virtual void Collect(const CameraView& view, DrawList& out) = 0;

 protected:
  // Adds one item per material slot for `mesh`.
  void AddDrawItems(const std::shared_ptr<Mesh>& mesh, const Mat4& model, const CameraView& view,
                    DrawList& out) const;
  // A mesh this renderer rebuilds every frame for one camera (trails, particles face it).
  const std::shared_ptr<Mesh>& ScratchMesh(int passIndex);

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;   // Slot holds this renderer's own copy
  std::vector<std::shared_ptr<Mesh>> scratch_;
};

// Holds the mesh an object draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  // This object's own copy of the shared mesh, made on first use, so editing it (denting one
  // car) leaves every other user of the shared mesh alone. An empty mesh when there is none.
  const std::shared_ptr<Mesh>& mesh();

 private:
  bool owned_ = false;
};

class MeshRenderer : public Renderer {
 public:
  Bounds bounds() const override;
  void Collect(const CameraView& view, DrawList& out) override;

 private:
  // The object's first MeshFilter, found again only once it is gone.
  MeshFilter* Filter() const;
  mutable Ref<MeshFilter> filter_;
};

// A new object with a MeshFilter holding `type` and a MeshRenderer with `material`.
GameObject* CreatePrimitive(World& world, PrimitiveType type, std::string name = {},
                            std::shared_ptr<Material> material = nullptr);

// The box around `local` after `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Mat4& localToWorld);

}  // namespace engine
