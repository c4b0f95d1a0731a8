#include <gtest/gtest.h>

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Gui.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

// Draws a small window from LateUpdate, as UI code does.
class Panel : public Behaviour {
 public:
  bool clicked = false;
  void LateUpdate() override {
    Gui::Get(world());
    ImGui::Begin("Debug");
    clicked = ImGui::Button("Reset");
    ImGui::GetForegroundDrawList()->AddText(Gui::Font(32), 32.0f, ImVec2(10, 10), IM_COL32_WHITE, "Привет");
    ImGui::End();
  }
};

}  // namespace

// Headless, the GUI runs whole frames: opened before Update, closed after the end of the frame.
TEST(Gui, HeadlessFramesOpenAndCloseWithDrawLists) {
  World world;
  Panel* panel = world.CreateObject("Panel")->AddComponent<Panel>();
  testsupport::Step(world, 3);
  Gui& gui = world.GetOrCreateSystem<Gui>();
  EXPECT_FALSE(gui.frameOpen());
  EXPECT_EQ(gui.framesClosed(), 3) << "the first frame opened late, in LateUpdate, and still closed";
  ImDrawData* data = gui.drawData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->Valid);
  EXPECT_GE(data->CmdListsCount, 2);   // The window and the foreground list
  EXPECT_GT(data->TotalVtxCount, 0);
  EXPECT_EQ(data->DisplaySize.x, 1280.0f);
  EXPECT_FALSE(panel->clicked);

  // Two worlds keep separate contexts.
  World other;
  Gui& second = Gui::Get(other);
  EXPECT_NE(second.context(), gui.context());
  EXPECT_EQ(ImGui::GetCurrentContext(), second.context());
  second.CloseFrame();
}

TEST(Gui, FontsBySizeWithCyrillicAndCjkOnRequest) {
  const std::vector<float>& sizes = Gui::FontSizes();
  ASSERT_GE(sizes.size(), 3u);
  // Outside a frame a size is built when first asked for; asking again builds nothing.
  EXPECT_EQ(Gui::Font(sizes.front() - 5.0f)->FontSize, sizes.front());
  uint64_t generation = Gui::atlasGeneration();
  EXPECT_EQ(Gui::Font(sizes.front())->FontSize, sizes.front());
  EXPECT_EQ(Gui::atlasGeneration(), generation);
  EXPECT_EQ(Gui::Font(sizes.back() + 100.0f)->FontSize, sizes.back());
  EXPECT_EQ(Gui::Font(19.0f)->FontSize, 18.0f);
  EXPECT_TRUE(Gui::HasGlyph(U'Ж'));
  EXPECT_TRUE(Gui::HasGlyph(U'é'));

  // Kana, ideographs and Hangul join the atlas when text asks for them, at the next frame.
  const char32_t wanted[] = {U'カ', U'漢', U'한'};
  generation = Gui::atlasGeneration();
  World world;
  Gui::RequestGlyphs("カナ 漢字 한국어");
  testsupport::Step(world, 1);   // No GUI in this world yet: nothing rebuilt
  Gui::Get(world).CloseFrame();
  Gui::Get(world);
  EXPECT_GT(Gui::atlasGeneration(), generation);
  for (char32_t c : wanted) EXPECT_TRUE(Gui::HasGlyph(c)) << static_cast<uint32_t>(c);
  Gui::Get(world).CloseFrame();
  for (float size : sizes) {
    EXPECT_NE(Gui::Font(size)->FindGlyphNoFallback(static_cast<ImWchar>(U'漢')), nullptr) << "every built size, " << size;
  }
  // Asking again costs nothing.
  generation = Gui::atlasGeneration();
  Gui::RequestGlyphs("漢");
  Gui::Get(world).CloseFrame();
  Gui::Get(world).CloseFrame();
  EXPECT_EQ(Gui::atlasGeneration(), generation);
}

// Inside a frame the atlas is in use: a size asked for then is drawn with a built one until
// the next frame brings it.
TEST(Gui, SizeAskedForInsideAFrameComesWithTheNextFrame) {
  World world;
  Gui::Get(world);
  ImFont* now = Gui::Font(32.0f);
  ASSERT_NE(now, nullptr);
  EXPECT_TRUE(now->IsLoaded());
  Gui::Get(world).CloseFrame();
  Gui::Get(world);
  EXPECT_EQ(Gui::Font(32.0f)->FontSize, 32.0f);
  EXPECT_TRUE(Gui::Font(32.0f)->IsLoaded());
  Gui::Get(world).CloseFrame();
}

// A label's text set while its scene is built is in the atlas of the first frame.
TEST(Gui, LabelTextSetBeforeTheFirstFrameIsInItsAtlas) {
  World world;
  auto* label = world.CreateObject("Label")->AddComponent<engine::Text>();
  label->SetText("ひらがな");
  Gui::Get(world);
  EXPECT_TRUE(Gui::HasGlyph(U'ひ'));
  EXPECT_TRUE(Gui::HasGlyph(U'が'));
  Gui::Get(world).CloseFrame();
}

TEST(TextMesh, LaysOutGlyphQuadsAroundItsAnchor) {
  World world;
  GameObject* o = world.CreateObject("Score");
  TextMesh* text = o->AddComponent<TextMesh>();
  text->text = "AB C";
  text->characterSize = 2.0f;
  text->anchor = TextAnchor::MiddleCenter;
  const Mesh& m = *text->mesh();
  EXPECT_EQ(m.vertexCount(), 12) << "three visible glyphs, no quad for the space";
  Bounds b = m.bounds();
  EXPECT_NEAR(b.center().x, 0.0f, 0.05f);
  EXPECT_LT(b.size().y, 2.0f);
  EXPECT_GT(b.size().x, 2.0f);

  // Reads along +x with +y up: "A" is left of "B", glyph tops above their bottoms.
  EXPECT_LT(m.vertices()[0].x, m.vertices()[4].x);
  EXPECT_GT(m.vertices()[2].y, m.vertices()[0].y);

  text->anchor = TextAnchor::UpperLeft;
  text->text = "A\nA";
  const Mesh& two = *text->mesh();
  ASSERT_EQ(two.vertexCount(), 8);
  EXPECT_NEAR(two.vertices()[0].y - two.vertices()[4].y, 2.0f, 1e-4f) << "a line is characterSize tall";
  EXPECT_LE(two.bounds().max.y, 0.0f + 1e-5f);
  EXPECT_GT(two.bounds().min.x, -0.05f) << "only a glyph's own overhang left of the anchor";

  // The material's alpha is the renderer's own copy, with the font atlas.
  text->material()->color.w = 0.5f;
  EXPECT_EQ(text->material()->mainTexture, Texture::FontAtlas());
  EXPECT_EQ(text->material()->blendMode, BlendMode::Transparent);
}

// The Western European letters, punctuation and signs are there from the start; the Latin
// extensions, Greek and Cyrillic each come whole with the first text that asks for one of theirs.
TEST(Gui, ALanguagesLettersComeWholeWithItsFirstText) {
  auto has = [](char32_t c) { return Gui::Font(18.0f)->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr; };
  for (char32_t c : {U'A', U'é', U'ß', U'€', U'…', U'■', U'→'}) EXPECT_TRUE(has(c)) << static_cast<uint32_t>(c);
  World world;
  Text* label = world.CreateObject("Label")->AddComponent<Text>();
  label->SetText("Жми");
  Gui::Get(world).CloseFrame();
  for (char32_t c : {U'Ж', U'Я', U'ё', U'Ѳ'}) EXPECT_TRUE(has(c)) << static_cast<uint32_t>(c);
  // Asking whether a character can be drawn builds its block at once, outside a frame.
  EXPECT_TRUE(Gui::HasGlyph(U'ł'));
  EXPECT_TRUE(has(U'Ż'));
  EXPECT_TRUE(has(U'ǅ'));
}

// The font files are read only while the atlas is built: afterwards the process maps neither,
// and the atlas keeps no pointer into them, whatever the glyphs it built from them.
TEST(Gui, FontFilesAreLetGoOnceTheAtlasIsBuilt) {
  const char* latin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const char* cjk = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  if (!std::filesystem::exists(latin) || !std::filesystem::exists(cjk)) GTEST_SKIP() << "no GUI fonts here";
  // Characters no other text asks for: the next frame's rebuild reads both files.
  World world;
  world.GetOrCreateSystem<Gui>();
  Gui::RequestGlyphs("\u946B\u71CA \u04E8");   // Two ideographs and a Cyrillic letter
  testsupport::Step(world, 1);
  EXPECT_NE(Gui::Font(18.0f)->FindGlyphNoFallback(static_cast<ImWchar>(U'\u946B')), nullptr);
  EXPECT_NE(Gui::Font(18.0f)->FindGlyphNoFallback(static_cast<ImWchar>(U'\u71CA')), nullptr);
  EXPECT_NE(Gui::Font(18.0f)->FindGlyphNoFallback(static_cast<ImWchar>(U'\u04E8')), nullptr);

  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    EXPECT_EQ(line.find("DejaVuSans.ttf"), std::string::npos) << line;
    EXPECT_EQ(line.find("wqy-microhei.ttc"), std::string::npos) << line;
  }
  for (const ImFontConfig& cfg : Gui::Atlas().ConfigData) {
    EXPECT_EQ(cfg.FontData, nullptr) << cfg.Name;
  }
}
