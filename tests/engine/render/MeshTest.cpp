/*
 * Checks mesh geometry: the winding, normals and size of the built-in shapes, the validation of
 * triangles set at run time, and the private copy a MeshFilter makes before an edit. Winding is
 * tested by comparing each triangle's cross product with the direction that should be outside. The
 * last test shares one mesh between two objects, edits it through one of them, and then reads
 * world bounds through both renderers.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "support/Fixtures.h"

using namespace engine;

// Every primitive winds its triangles so the face normal points out of the shape, and its
// stored normals agree with RecalculateNormals.
TEST(Mesh, PrimitivesFaceOutwards) {
  struct Case {
    PrimitiveType type;
    const char* name;
    Vec3 size;
  };
  const Case cases[] = {{PrimitiveType::Cube, "Cube", {1, 1, 1}},
                        {PrimitiveType::Plane, "Plane", {10, 0, 10}},
                        {PrimitiveType::Quad, "Quad", {1, 1, 0}},
                        {PrimitiveType::Cylinder, "Cylinder", {1, 2, 1}},
                        {PrimitiveType::Sphere, "Sphere", {1, 1, 1}}};
  for (const Case& c : cases) {
    std::shared_ptr<Mesh> mesh = Mesh::CreatePrimitive(c.type);
    EXPECT_EQ(mesh->name, c.name);
    ASSERT_FALSE(mesh->triangles().empty()) << c.name;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(mesh->bounds().size()[axis], c.size[axis], 1e-4f) << c.name;
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
      Vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
      // Corner order decides the sign. The corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0), a face
      // pointing up.
      Vec3 face = glm::cross(b - a, d - a);
      // Flat shapes face up (plane) or towards -z (quad); solids away from their centre.
      Vec3 out = c.type == PrimitiveType::Plane ? Vec3(0, 1, 0)
                 : c.type == PrimitiveType::Quad ? Vec3(0, 0, -1)
                                                 : (a + b + d) / 3.0f;
      ASSERT_GT(glm::dot(face, out), 0.0f) << c.name << " triangle " << i / 3;
    }
    // This has to be a copy, since RecalculateNormals overwrites the normals it is compared with.
    std::vector<Vec3> stored = mesh->normals();
    mesh->RecalculateNormals();
    for (size_t i = 0; i < stored.size(); ++i) {
      if (mesh->normals()[i] == Vec3(0.0f)) continue;  // A pole's seam copy, in no triangle
      // For unit normals, 0.9 allows about 26 degrees between them. Curved shapes need the slack,
      // because normals rebuilt from flat triangles differ from the smooth ones stored.
      ASSERT_GT(glm::dot(stored[i], mesh->normals()[i]), 0.9f) << c.name << " vertex " << i;
    }
  }
}

TEST(Mesh, RunTimeMeshesRefuseBadTrianglesAndRecomputeBounds) {
  // Created before the bad calls so that it catches the messages they log.
  testsupport::LogCapture log;
  Mesh mesh("Marks");
  uint64_t v0 = mesh.version();
  mesh.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}});
  EXPECT_GT(mesh.version(), v0);
  ASSERT_TRUE(mesh.SetTriangles({0, 1, 2, 2, 1, 3}));
  struct Case {
    std::vector<int> triangles;
    const char* why;
  };
  // Four vertices make 0 to 3 the valid indices, so 4 is the first one past the end.
  const Case bad[] = {{{0, 1}, "not a multiple of 3"}, {{0, 1, 4}, "index past the vertices"}, {{0, -1, 2}, "negative index"}};
  for (const Case& c : bad) {
    EXPECT_FALSE(mesh.SetTriangles(c.triangles)) << c.why;
    // A refused list must leave the earlier two triangles, six indices, in place.
    EXPECT_EQ(mesh.triangles().size(), 6u) << c.why;
  }
  EXPECT_TRUE(log.Contains("mesh Marks"));

  mesh.RecalculateNormals();
  for (const Vec3& n : mesh.normals()) EXPECT_NEAR(glm::distance(n, Vec3(0, 1, 0)), 0.0f, 1e-5f);
  mesh.RecalculateBounds();
  EXPECT_EQ(mesh.bounds().center(), Vec3(0.5f, 0.0f, 0.5f));
  EXPECT_EQ(mesh.bounds().size(), Vec3(1.0f, 0.0f, 1.0f));
  mesh.Clear();
  EXPECT_EQ(mesh.vertexCount(), 0);
  EXPECT_TRUE(mesh.triangles().empty());
}

// Denting one car's mesh leaves every other user of the shared mesh alone.
TEST(Mesh, MeshFilterCopiesTheSharedMeshBeforeAnEdit) {
  World world;
  GameObject* a = CreatePrimitive(world, PrimitiveType::Cube, "A");
  GameObject* b = world.CreateObject("B");
  // B takes the shared mesh before A calls mesh(), so it keeps the original when A switches to its
  // own copy.
  b->AddComponent<MeshFilter>()->sharedMesh = a->GetComponent<MeshFilter>()->sharedMesh;
  b->AddComponent<MeshRenderer>();
  std::shared_ptr<Mesh> shared = a->GetComponent<MeshFilter>()->sharedMesh;

  // The first call makes the copy and later calls return the same one, as checked after the edit.
  const std::shared_ptr<Mesh>& own = a->GetComponent<MeshFilter>()->mesh();
  EXPECT_NE(own, shared);
  EXPECT_NE(own->id(), shared->id());
  EXPECT_EQ(own->name, "Cube Instance");
  std::vector<Vec3> dented = own->vertices();
  dented[0] *= 0.5f;
  // vertices() was copied into a local vector, so the dent reaches the mesh only through this
  // call.
  own->SetVertices(dented);
  EXPECT_EQ(b->GetComponent<MeshFilter>()->sharedMesh, shared);
  EXPECT_NE(shared->vertices()[0], dented[0]);
  EXPECT_EQ(a->GetComponent<MeshFilter>()->mesh(), own);

  // World bounds follow the transform.
  a->transform().SetPosition({10, 0, 0});
  a->transform().SetLocalScale({2, 4, 2});
  a->transform().SetEulerAngles({0, 90, 0});
  Bounds wb = b->GetComponent<MeshRenderer>()->bounds();
  // B was neither moved nor dented, so its bounds remain those of a unit cube.
  EXPECT_EQ(wb.size(), Vec3(1.0f));
  wb = a->GetComponent<MeshRenderer>()->bounds();
  EXPECT_NEAR(wb.center().x, 10.0f, 1e-5f);
  // Scale 2, 4, 2 gives the world size directly: a 90 degree yaw swaps x and z, which are equal.
  // The dent does not shrink the box because other corners still reach every side.
  EXPECT_NEAR(wb.size().y, 4.0f, 1e-4f);
  EXPECT_NEAR(wb.size().x, 2.0f, 1e-4f);
}
