#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include <imgui.h>

#include "engine/render/Camera.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Gui.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/core/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiBuilder.h"
#include "support/Fixtures.h"

using namespace engine;

namespace {

class AppEvents : public Behaviour {
 public:
  std::vector<std::string> seen;
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

struct EventCounter : System {
  std::vector<uint32_t> types;
  void HandleEvent(World&, const SDL_Event& e) override { types.push_back(e.type); }
};

// What the keyboard sent the game: "down A", "up A", "text a".
struct KeyRecorder : System {
  std::vector<std::string> seen;
  void HandleEvent(World&, const SDL_Event& e) override {
    if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) {
      seen.push_back(std::string(e.type == SDL_KEYDOWN ? "down " : "up ") + SDL_GetScancodeName(e.key.keysym.scancode));
    } else if (e.type == SDL_TEXTINPUT) {
      seen.push_back(std::string("text ") + e.text.text);
    }
  }
};

// Fills a screen rectangle through the GUI's draw lists.
class Overlay : public Behaviour {
 public:
  void LateUpdate() override {
    Gui::Get(world());
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(130, 5), ImVec2(150, 20), IM_COL32(255, 0, 0, 255));
  }
};

// White words through the GUI's draw lists, top left.
class Words : public Behaviour {
 public:
  void Start() override { Gui::RequestGlyphs("Ab Жж"); }
  void LateUpdate() override {
    Gui::Get(world());
    ImGui::GetForegroundDrawList()->AddText(Gui::Font(32.0f), 32.0f, ImVec2(4, 4), IM_COL32_WHITE, "Ab Жж");
  }
};

void PushWindowEvent(SDL_Window* window, uint8_t what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = SDL_GetWindowID(window);
  e.window.event = what;
  SDL_PushEvent(&e);
}

// The window backend on SDL's off-screen video driver (EGL), so no display is needed; skipped
// where the machine has no EGL.
std::unique_ptr<FrameBackend> OffscreenWindow(int width, int height) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  WindowSettings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  std::string error;
  return MakeWindowBackend(settings, error);
}

}  // namespace

TEST(Window, PassesEventsOnAndMapsFocusMinimiseAndQuit) {
  World world;
  std::unique_ptr<FrameBackend> window = OffscreenWindow(64, 48);
  if (!window) GTEST_SKIP() << "no off-screen OpenGL here";
  EventCounter counter;
  world.AddSystem(&counter);
  AppEvents* app = world.CreateObject("App")->AddComponent<AppEvents>();
  SDL_Window* sdl = SDL_GL_GetCurrentWindow();
  ASSERT_NE(sdl, nullptr);
  EXPECT_TRUE(window->PollEvents(world));   // Drains what the driver sent at start
  app->seen.clear();
  counter.types.clear();

  PushWindowEvent(sdl, SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(sdl, SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(sdl, SDL_WINDOWEVENT_MINIMIZED);   // Still minimised: no second pause
  PushWindowEvent(sdl, SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(sdl, SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  SDL_PushEvent(&key);
  EXPECT_TRUE(window->PollEvents(world));
  EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_EQ(counter.types.size(), 6u) << "every event reaches the systems";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(window->PollEvents(world));
  world.RemoveSystem(&counter);
}

// On X11 the window's input method starts with an empty compose table, the player's own
// setting put back at once; keys pressed in the window still reach the game, with their text.
// Needs the process's first window on an X display (each test runs in a process of its own
// under ctest).
TEST(Window, OnX11KeysReachTheGameAndTheComposeSettingIsPutBack) {
  if (!std::getenv("DISPLAY") || SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "needs the first window on an X display";
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  const char* playersFile = "/home/player/.XCompose";
  setenv("XCOMPOSEFILE", playersFile, 1);
  World world;
  WindowSettings settings;
  settings.width = 64;
  settings.height = 48;
  settings.vsync = false;
  std::string error;
  std::unique_ptr<FrameBackend> window = MakeWindowBackend(settings, error);
  const char* after = std::getenv("XCOMPOSEFILE");
  std::string composeFile = after ? after : "(none)";
  unsetenv("XCOMPOSEFILE");
  if (!window) GTEST_SKIP() << "no window on this display: " << error;
  EXPECT_EQ(composeFile, playersFile);

  KeyRecorder keys;
  world.AddSystem(&keys);
  ASSERT_TRUE(window->PollEvents(world));
  keys.seen.clear();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  Display* display = info.info.x11.display;
  ::Window target = info.info.x11.window;
  // The A key pressed and let go, sent to the window as the server sends a key.
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display;
    event.xkey.window = target;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display, XK_a);
    XSendEvent(display, target, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XSync(display, False);
  for (int i = 0; i < 10 && keys.seen.size() < 3; ++i) ASSERT_TRUE(window->PollEvents(world));
  EXPECT_EQ(keys.seen, (std::vector<std::string>{"down A", "text a", "up A"}));
  world.RemoveSystem(&keys);
}

TEST(Window, DrawsTheFrameAndSavesItAsPng) {
  World world;
  std::unique_ptr<FrameBackend> window = OffscreenWindow(160, 90);
  if (!window) GTEST_SKIP() << "no off-screen OpenGL here";
  testsupport::TempDir dir;
  EXPECT_FALSE(window->SaveScreenshot(dir.path() / "early.png")) << "nothing drawn yet";

  Camera* cam = world.CreateObject("Camera")->AddComponent<Camera>();
  cam->backgroundColor = Vec4(0.0f, 0.0f, 1.0f, 1.0f);
  auto green = std::make_shared<Material>("Green", Vec4(0, 1, 0, 1));
  green->lit = false;
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box", green);
  box->transform().SetPosition({-1.0f, 0.0f, 5.0f});   // Left of the middle
  world.CreateObject("Overlay")->AddComponent<Overlay>();
  // A square glyph in world space, right of the middle, drawn from the font atlas.
  GameObject* sign = world.CreateObject("Sign");
  TextMesh* text = sign->AddComponent<TextMesh>();
  text->text = "\u25A0";
  text->anchor = TextAnchor::MiddleCenter;
  text->characterSize = 1.5f;
  text->color = Vec4(1, 1, 0, 1);
  sign->transform().SetPosition({1.5f, 0.0f, 5.0f});
  ASSERT_TRUE(window->PollEvents(world));
  world.Tick(testsupport::kFrame);
  window->Present(world);
  std::filesystem::path file = dir.path() / "shot.png";
  ASSERT_TRUE(window->SaveScreenshot(file));

  int w = 0, h = 0, n = 0;
  stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  auto at = [&](int x, int y) {
    const stbi_uc* p = px + (static_cast<size_t>(y) * w + x) * 4;
    return std::vector<int>{p[0], p[1], p[2], p[3]};
  };
  EXPECT_EQ(w, 160);
  EXPECT_EQ(h, 90);
  EXPECT_EQ(at(0, 0), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(at(159, 89), (std::vector<int>{0, 0, 255, 255}));
  // The box's centre projects left of the middle (x right), at mid height.
  Vec3 s = cam->WorldToScreenPoint(box->transform().position());
  EXPECT_LT(s.x, 80.0f);
  EXPECT_EQ(at(static_cast<int>(s.x), 45), (std::vector<int>{0, 255, 0, 255}));
  EXPECT_EQ(at(150, 45), (std::vector<int>{0, 0, 255, 255}));
  EXPECT_EQ(at(140, 12), (std::vector<int>{255, 0, 0, 255})) << "the GUI draws over the scene";
  Vec3 glyph = cam->WorldToScreenPoint(TransformBounds(text->mesh()->bounds(), sign->transform().localToWorldMatrix()).center());
  std::vector<int> c = at(static_cast<int>(glyph.x), h - 1 - static_cast<int>(glyph.y));
  EXPECT_GT(c[0], 200) << "yellow glyph";
  EXPECT_GT(c[1], 200);
  EXPECT_LT(c[2], 60);
  stbi_image_free(px);
}

TEST(Window, BlurSoftensTheCameraPicture) {
  World world;
  std::unique_ptr<FrameBackend> window = OffscreenWindow(160, 90);
  if (!window) GTEST_SKIP() << "no off-screen OpenGL here";
  testsupport::TempDir dir;
  GameObject* camera = world.CreateObject("Camera");
  camera->AddComponent<Camera>()->backgroundColor = Vec4(0, 0, 1, 1);
  BlurEffect* blur = camera->AddComponent<BlurEffect>();
  auto green = std::make_shared<Material>("Green", Vec4(0, 1, 0, 1));
  green->lit = false;
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box", green);
  box->transform().SetPosition({0, 0, 5});
  box->transform().SetLocalScale({3, 3, 1});   // About 50 pixels wide

  // The middle row of each picture: blue, green, blue; blurred, with mixes at the edges.
  auto middleRow = [&](const char* name) {
    EXPECT_TRUE(window->PollEvents(world));
    world.Tick(testsupport::kFrame);
    window->Present(world);
    std::filesystem::path file = dir.path() / name;
    EXPECT_TRUE(window->SaveScreenshot(file));
    int w = 0, h = 0, n = 0;
    stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
    std::vector<std::pair<int, int>> row;   // Green and blue of each pixel
    for (int x = 0; px && x < w; ++x) {
      const stbi_uc* p = px + (static_cast<size_t>(h / 2) * w + x) * 4;
      row.emplace_back(p[1], p[2]);
    }
    stbi_image_free(px);
    return row;
  };
  auto mixed = [](const std::vector<std::pair<int, int>>& row) {
    int count = 0;
    for (auto [g, b] : row) count += (g > 40 && b > 40) ? 1 : 0;
    return count;
  };
  // The sharp picture without multisampling, whose edge pixels would mix the colours too.
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  rs.SetQualityLevel(Quality::kLowest);
  blur->SetEnabled(false);
  std::vector<std::pair<int, int>> sharp = middleRow("sharp.png");
  rs.SetQualityLevel(Quality::kHighest);
  blur->SetEnabled(true);
  std::vector<std::pair<int, int>> soft = middleRow("soft.png");
  ASSERT_EQ(sharp.size(), 160u);
  EXPECT_EQ(mixed(sharp), 0);
  EXPECT_GE(mixed(soft), 4) << "both edges of the box blend into the sky";
  EXPECT_EQ(soft[0], std::make_pair(0, 255)) << "far from the box the blur changes nothing";
  EXPECT_EQ(soft[80].first, 255);
}

// Without a full-screen pass the device draws straight into the window, a multisampled picture
// resolved into it; with a blur, or for a screenshot, off screen and then into the window. Every
// path gives the same picture, at every quality level.
TEST(Window, FrameDrawnStraightToTheWindowMatchesTheOffScreenOne) {
  World world;
  std::unique_ptr<FrameBackend> window = OffscreenWindow(160, 90);
  if (!window) GTEST_SKIP() << "no off-screen OpenGL here";
  GameObject* camera = world.CreateObject("Camera");
  camera->AddComponent<Camera>()->backgroundColor = Vec4(0.2f, 0.3f, 0.9f, 1.0f);
  BlurEffect* blur = camera->AddComponent<BlurEffect>();
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box");
  box->transform().SetPosition({-1.0f, 0.0f, 5.0f});
  box->transform().SetEulerAngles({20.0f, 30.0f, 0.0f});
  auto glass = std::make_shared<Material>("Glass", Vec4(1.0f, 0.5f, 0.0f, 0.5f));
  glass->blendMode = BlendMode::Transparent;
  CreatePrimitive(world, PrimitiveType::Quad, "Glass", glass)->transform().SetPosition({0.5f, 0.0f, 4.0f});
  TextMesh* text = world.CreateObject("Sign")->AddComponent<TextMesh>();
  text->text = "Ab";
  text->characterSize = 1.0f;
  text->transform().SetPosition({1.5f, 0.5f, 5.0f});
  ASSERT_TRUE(window->PollEvents(world));   // The window's GUI and font texture
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  const RenderFrame& frame = rs.frame();

  GlDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  auto readWindow = [&](int w, int h) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4), rows(rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Top row first and opaque, as a screenshot has it.
    size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::copy_n(&rgba[row * (h - 1 - y)], row, &rows[row * y]);
    for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return rows;
  };
  auto readOffScreen = [&](int w, int h) {
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    EXPECT_TRUE(device.ReadFrame(rgba, rw, rh));
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    return rgba;
  };

  // The same picture either way, but for blending rounding by one step on the window's own
  // surface now and then.
  auto nearlySame = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int off = 0, most = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      int d = std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
      off += d != 0 ? 1 : 0;
      most = std::max(most, d);
    }
    EXPECT_LE(most, 1);
    EXPECT_LE(off, 16);
  };

  struct Case {
    int level;
    int samples;          // At most: the driver may offer fewer
    bool blurOffScreen;   // Without multisampling a blur is drawn off screen
  };
  for (Case c : {Case{Quality::kLowest, 1, true}, Case{Quality::kHighest, 4, false}}) {
    SCOPED_TRACE(c.level);
    rs.SetQualityLevel(c.level);
    blur->SetEnabled(false);
    world.Tick(testsupport::kFrame);
    const int w = frame.width, h = frame.height;
    device.DrawScene(frame, w, h);
    EXPECT_FALSE(device.drewOffScreen());
    EXPECT_LE(device.samples(), c.samples);
    if (c.samples > 1) {
      EXPECT_GT(device.samples(), 1) << "multisampled, and still straight into the window";
    }
    std::vector<uint8_t> direct = readWindow(w, h);
    device.DrawScene(frame, w, h, true);
    EXPECT_TRUE(device.drewOffScreen());
    std::vector<uint8_t> offScreen = readOffScreen(w, h);
    nearlySame(direct, offScreen);
    // Something was drawn: the sky, the box's lit faces and the orange glass all show.
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < direct.size(); i += 4) colours.insert(direct[i] << 16 | direct[i + 1] << 8 | direct[i + 2]);
    EXPECT_GT(colours.size(), 5u);

    // A blurring camera: a multisampled picture still goes straight into the window, one that
    // is not is drawn off screen and shown by copying it over. Either way the window shows the
    // blurred picture.
    blur->SetEnabled(true);
    world.Tick(testsupport::kFrame);
    device.DrawScene(frame, w, h);
    EXPECT_EQ(device.drewOffScreen(), c.blurOffScreen);
    device.ShowFrame();
    std::vector<uint8_t> shown = readWindow(w, h);
    device.DrawScene(frame, w, h, true);
    std::vector<uint8_t> blurred = readOffScreen(w, h);
    if (c.blurOffScreen) {
      EXPECT_TRUE(shown == blurred);
    } else {
      nearlySame(shown, blurred);
    }
    EXPECT_FALSE(blurred == offScreen);
  }
}

// At medium and high quality the picture is multisampled: drawn into a multisampled buffer that
// is made once (and again only when the level changes), then resolved. Edges then mix the colours
// on either side, which the low quality's picture never does.
TEST(Window, MultisamplingSmoothsEdgesAndItsBufferIsMadeOnce) {
  World world;
  std::unique_ptr<FrameBackend> window = OffscreenWindow(160, 90);
  if (!window) GTEST_SKIP() << "no off-screen OpenGL here";
  world.CreateObject("Camera")->AddComponent<Camera>()->backgroundColor = Vec4(0, 0, 1, 1);
  auto green = std::make_shared<Material>("Green", Vec4(0, 1, 0, 1));
  green->lit = false;
  GameObject* box = CreatePrimitive(world, PrimitiveType::Cube, "Box", green);
  box->transform().SetPosition({0.0f, 0.0f, 5.0f});
  box->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});  // Slanted edges
  ASSERT_TRUE(window->PollEvents(world));
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  GlDevice device;
  ASSERT_TRUE(device.ok()) << device.error();
  auto picture = [&](int level, int frames) {
    rs.SetQualityLevel(level);
    std::vector<uint8_t> rgba;
    for (int i = 0; i < frames; ++i) {
      world.Tick(testsupport::kFrame);
      device.DrawScene(rs.frame(), rs.screenWidth(), rs.screenHeight(), true);
    }
    int w = 0, h = 0;
    EXPECT_TRUE(device.ReadFrame(rgba, w, h));
    return rgba;
  };
  auto mixed = [](const std::vector<uint8_t>& rgba) {
    int n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) n += (rgba[i + 1] > 40 && rgba[i + 2] > 40) ? 1 : 0;
    return n;
  };
  // Nothing drawn but the sky: no edges to smooth, so no multisampled buffer yet.
  box->SetActive(false);
  std::vector<uint8_t> sky = picture(Quality::kHighest, 2);
  EXPECT_EQ(device.samples(), 1);
  EXPECT_EQ(device.multisampleBuilds(), 0);
  ASSERT_FALSE(sky.empty());
  EXPECT_EQ((std::vector<int>{sky[0], sky[1], sky[2]}), (std::vector<int>{0, 0, 255}));
  box->SetActive(true);
  std::vector<uint8_t> low = picture(Quality::kLowest, 1);
  EXPECT_EQ(device.samples(), 1);
  EXPECT_EQ(mixed(low), 0);
  std::vector<uint8_t> high = picture(Quality::kHighest, 3);
  EXPECT_GT(device.samples(), 1);
  EXPECT_EQ(device.multisampleBuilds(), 1);
  EXPECT_GT(mixed(high), 10) << "the slanted edges blend into the sky";
  const int highSamples = device.samples();
  picture(1, 2);
  EXPECT_EQ(device.samples(), 2);
  EXPECT_EQ(device.multisampleBuilds(), highSamples == 2 ? 1 : 2);
}

// The GUI's font atlas and a UI picture keep their pixels only in the window's textures once
// uploaded. What they draw stays the same from frame to frame, and a second window, for which
// the atlas builds its pixels again, draws the very same picture.
TEST(Window, TextAndPicturesDrawTheSameWithTheirPixelsOnlyInTheWindow) {
  testsupport::TempDir dir;
  std::filesystem::create_directories(dir.path() / "textures");
  std::vector<uint8_t> magenta(8 * 8 * 4);
  for (size_t i = 0; i < magenta.size(); i += 4) {
    magenta[i] = 255;
    magenta[i + 2] = 255;
    magenta[i + 3] = 255;
  }
  ASSERT_NE(stbi_write_png((dir.path() / "textures" / "patch.png").c_str(), 8, 8, 4, magenta.data(), 8 * 4), 0);
  std::filesystem::path oldRoot = Resources::AssetRoot();
  Resources::SetAssetRoot(dir.path());

  // Frames of a label and a picture in a fresh window; each a screenshot's RGBA rows.
  auto shoot = [&](int frames, std::vector<std::vector<uint8_t>>& shots) {
    World world;
    std::unique_ptr<FrameBackend> window = OffscreenWindow(160, 90);
    if (!window) return false;
    Canvas* canvas = CreateCanvas(world, "Canvas");
    auto* patch = CreateUiObject(world, "Patch", &canvas->transform(), {40.0f, 40.0f})->gameObject()->AddComponent<engine::Image>();
    patch->sprite = {"textures/patch.png"};
    world.CreateObject("Words")->AddComponent<Words>();
    for (int i = 0; i < frames; ++i) {
      EXPECT_TRUE(window->PollEvents(world));
      world.Tick(testsupport::kFrame);
      window->Present(world);
      EXPECT_EQ(Gui::Atlas().TexPixelsAlpha8, nullptr) << "frame " << i << ": the atlas's pixels are in the window only";
      std::filesystem::path file = dir.path() / "shot.png";
      EXPECT_TRUE(window->SaveScreenshot(file));
      int w = 0, h = 0, n = 0;
      stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
      if (!px) return false;
      shots.emplace_back(px, px + static_cast<size_t>(w) * h * 4);
      stbi_image_free(px);
    }
    return true;
  };
  // The first frame asks for the Cyrillic letters, which come with the second.
  std::vector<std::vector<uint8_t>> first, second;
  if (!shoot(3, first)) {
    Resources::SetAssetRoot(oldRoot);
    GTEST_SKIP() << "no off-screen OpenGL here";
  }
  uint64_t generation = Gui::atlasGeneration();
  ASSERT_TRUE(shoot(2, second));
  Resources::SetAssetRoot(oldRoot);
  EXPECT_EQ(Gui::atlasGeneration(), generation) << "the same glyphs built again";
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(second.size(), 2u);

  const std::vector<uint8_t>& shot = first[1];
  auto at = [&](int x, int y) {
    const uint8_t* p = &shot[(static_cast<size_t>(y) * 160 + x) * 4];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(at(80, 45), (std::vector<int>{255, 0, 255})) << "the picture in the middle";
  int letters = 0;
  for (int y = 0; y < 45; ++y) {
    for (int x = 0; x < 120; ++x) letters += at(x, y) == std::vector<int>{255, 255, 255} ? 1 : 0;
  }
  EXPECT_GT(letters, 40) << "white letters top left";
  EXPECT_TRUE(first[2] == shot) << "later frames draw the same";
  EXPECT_TRUE(second[0] == shot && second[1] == shot) << "a second window draws the same";
}
