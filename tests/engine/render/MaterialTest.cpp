/*
 * Checks who shares a material and who gets a private copy, then how named properties are stored
 * and what they return when unset. Renderers given the same registered material see each other's
 * changes until one asks for material(), which clones it and puts the clone in the renderer's
 * slot. The registry is reached through static calls rather than through a World, so the test that
 * fills it empties it at the end.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "support/Fixtures.h"

using namespace engine;

// Recolouring one car never recolours another: material() is the renderer's own copy.
TEST(Material, SharedByNameAndCopiedPerRendererOnWrite) {
  World world;
  auto red = std::make_shared<Material>("Red", Vec4(1, 0, 0, 1));
  Materials::Register("Materials/Red", red);
  EXPECT_EQ(Materials::Find("Materials/Red"), red);
  EXPECT_EQ(Materials::Find("Materials/Blue"), nullptr);

  MeshRenderer* a = CreatePrimitive(world, PrimitiveType::Cube, "A", Materials::Find("Materials/Red"))->GetComponent<MeshRenderer>();
  MeshRenderer* b = CreatePrimitive(world, PrimitiveType::Cube, "B", Materials::Find("Materials/Red"))->GetComponent<MeshRenderer>();
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());

  // Writing the shared material changes both.
  red->SetFloat("_Intensity", 0.5f);
  EXPECT_FLOAT_EQ(b->sharedMaterial()->GetFloat("_Intensity"), 0.5f);

  std::shared_ptr<Material> own = a->material();
  EXPECT_EQ(own->name, "Red (Instance)");
  EXPECT_EQ(a->material(), own) << "one copy, made once";
  own->SetFloat("_Intensity", 2.0f);
  own->color = Vec4(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(red->GetFloat("_Intensity"), 0.5f);
  EXPECT_EQ(b->sharedMaterial()->color, Vec4(1, 0, 0, 1));
  // The copy takes the place of the shared material in this renderer, so even sharedMaterial() now
  // returns it. Renderer B still points at red.
  EXPECT_EQ(a->sharedMaterial(), own);

  // Setting a shared material again drops the copy.
  a->SetSharedMaterial(red);
  EXPECT_EQ(a->material()->name, "Red (Instance)");
  // The local pointer own keeps the first copy alive, so the new one cannot reuse its address and
  // the comparison really tells them apart.
  EXPECT_NE(a->material(), own);

  // Slots: materials() copies each one.
  auto white = std::make_shared<Material>("white");
  b->SetSharedMaterials({white, red});
  std::vector<std::shared_ptr<Material>> copies = b->materials();
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->name, "white (Instance)");
  EXPECT_EQ(copies[1]->name, "Red (Instance)");
  // materials() writes its copies back into the slots, just as material() does for a single one.
  EXPECT_EQ(b->sharedMaterials()[1], copies[1]);
  Materials::Clear();
}

TEST(Material, NamedPropertiesWithDefaults) {
  Material m("M", Vec4(0.5f));
  EXPECT_FALSE(m.HasProperty("_Intensity"));
  // Unset floats read as 0 and unset colours as white.
  EXPECT_EQ(m.GetFloat("_Intensity"), 0.0f);
  EXPECT_EQ(m.GetColor("_TintColor"), Vec4(1.0f));
  // _Color exists without being set because it is another name for the color field; the write
  // below shows up there.
  EXPECT_TRUE(m.HasProperty("_Color"));
  m.SetColor("_Color", Vec4(1, 0, 0, 0.25f));
  EXPECT_EQ(m.color, Vec4(1, 0, 0, 0.25f));
  m.SetColor("_TintColor", Vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(m.GetColor("_TintColor"), Vec4(0.5f, 0.5f, 0.5f, 1));
  m.SetFloat("_Intensity", 1.5f);
  m.SetFloat("_Intensity", 2.5f);
  EXPECT_TRUE(m.HasProperty("_Intensity"));
  // Setting a name twice replaces its value and adds no second entry.
  EXPECT_EQ(m.floats().size(), 1u);
  auto copy = m.Clone();
  // Clone keeps the plain name; the (Instance) suffix appears on copies made by a renderer.
  EXPECT_EQ(copy->name, "M");
  EXPECT_EQ(copy->GetFloat("_Intensity"), 2.5f);
  copy->SetFloat("_Intensity", 0.0f);
  EXPECT_EQ(m.GetFloat("_Intensity"), 2.5f);
}
