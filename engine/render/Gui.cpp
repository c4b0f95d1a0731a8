#include "engine/render/Gui.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kDefaultSize = 18.0f;

// What every atlas holds: Latin with its supplements, Cyrillic, punctuation, currency and
// letter-like signs, CJK punctuation, kana and full-width forms.
constexpr ImWchar kBaseRanges[] = {
    0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F, 0x20A0, 0x20CF,
    0x2100, 0x218F, 0x2190, 0x21FF, 0x2460, 0x24FF, 0x25A0, 0x25FF, 0x3000, 0x30FF,
    0x31F0, 0x31FF, 0xFF00, 0xFFEF, 0xFFFD, 0xFFFD, 0};

struct FontState {
  ImFontAtlas atlas;
  std::vector<float> sizes{14.0f, 18.0f, 24.0f, 32.0f, 48.0f};
  std::vector<ImFont*> fonts;        // Parallel to sizes
  std::set<ImWchar> requested;       // Characters beyond the base ranges, found or not
  bool dirty = false;                // A rebuild is owed
  ImVector<ImWchar> ranges;
  uint64_t generation = 0;
  bool ready = false;
};

FontState& Fonts() {
  static FontState state;
  return state;
}

bool InBase(ImWchar c) {
  for (size_t i = 0; kBaseRanges[i] != 0; i += 2) {
    if (c >= kBaseRanges[i] && c <= kBaseRanges[i + 1]) return true;
  }
  return false;
}

void BuildRanges(FontState& s) {
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(kBaseRanges);
  for (ImWchar c : s.requested) builder.AddChar(c);
  s.ranges.clear();
  builder.BuildRanges(&s.ranges);
  for (ImFontConfig& cfg : s.atlas.ConfigData) cfg.GlyphRanges = s.ranges.Data;
}

void BuildAtlas(FontState& s) {
  s.atlas.ClearTexData();
  s.atlas.Build();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  s.atlas.GetTexDataAsRGBA32(&pixels, &w, &h);
  ++s.generation;
  s.dirty = false;
}

void SetUpFonts(FontState& s) {
  std::error_code ec;
  bool haveLatin = std::filesystem::is_regular_file(kLatinFont, ec);
  bool haveCjk = std::filesystem::is_regular_file(kCjkFont, ec);
  if (!haveLatin || !haveCjk) Log::EngineWarning("GUI fonts missing; drawing text with the built-in font");
  BuildRanges(s);
  for (float size : s.sizes) {
    ImFont* font = nullptr;
    if (haveLatin) {
      ImFontConfig cfg;
      cfg.OversampleH = 2;
      font = s.atlas.AddFontFromFileTTF(kLatinFont, size, &cfg, s.ranges.Data);
    } else {
      ImFontConfig cfg;
      cfg.SizePixels = size;
      font = s.atlas.AddFontDefault(&cfg);
    }
    if (haveCjk) {
      ImFontConfig cfg;
      cfg.MergeMode = true;
      cfg.OversampleH = 1;
      s.atlas.AddFontFromFileTTF(kCjkFont, size, &cfg, s.ranges.Data);
    }
    s.fonts.push_back(font);
  }
  BuildAtlas(s);
  s.ready = true;
}

FontState& ReadyFonts() {
  FontState& s = Fonts();
  if (!s.ready) SetUpFonts(s);
  return s;
}

}  // namespace

Gui::Gui() {
  FontState& fonts = ReadyFonts();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext(&fonts.atlas);
  ImGuiIO& io = ImGui::GetIO();
  // No imgui.ini or log files in the working folder.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.FontDefault = Font(kDefaultSize);
  io.DisplaySize = ImVec2(static_cast<float>(RenderSystem::kDefaultWidth), static_cast<float>(RenderSystem::kDefaultHeight));
  ImGui::StyleColorsDark();
  if (previous) ImGui::SetCurrentContext(previous);
}

Gui::~Gui() {
  ImGui::SetCurrentContext(context_);
  // A frame left open keeps the shared atlas locked.
  if (frameOpen_) ImGui::EndFrame();
  ImGui::DestroyContext(context_);
}

Gui& Gui::Get(World& world) {
  Gui& gui = world.GetOrCreateSystem<Gui>();
  gui.MakeCurrent();
  gui.OpenFrame(world);
  return gui;
}

void Gui::MakeCurrent() const { ImGui::SetCurrentContext(context_); }

void Gui::OpenFrame(World& world) {
  MakeCurrent();
  if (frameOpen_) return;
  FontState& fonts = ReadyFonts();
  if (fonts.dirty && !fonts.atlas.Locked) {
    BuildRanges(fonts);
    BuildAtlas(fonts);
  }
  ImGuiIO& io = ImGui::GetIO();
  const RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  io.DisplaySize = ImVec2(static_cast<float>(rs.screenWidth()), static_cast<float>(rs.screenHeight()));
  float dt = world.time().unscaledDeltaTime;
  io.DeltaTime = dt > 0.0f ? dt : 1.0f / 64.0f;
  if (platformNewFrame) platformNewFrame();
  ImGui::NewFrame();
  frameOpen_ = true;
}

void Gui::CloseFrame() {
  if (!frameOpen_) return;
  MakeCurrent();
  ImGui::Render();
  frameOpen_ = false;
  ++framesClosed_;
}

ImDrawData* Gui::drawData() const {
  if (framesClosed_ == 0) return nullptr;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(context_);
  ImDrawData* data = ImGui::GetDrawData();
  ImGui::SetCurrentContext(previous);
  return data;
}

void Gui::BeginFrame(World& world) { OpenFrame(world); }
void Gui::EndFrame(World&) { CloseFrame(); }

const std::vector<float>& Gui::FontSizes() { return ReadyFonts().sizes; }

ImFont* Gui::Font(float sizePixels) {
  FontState& s = ReadyFonts();
  size_t best = 0;
  for (size_t i = 1; i < s.sizes.size(); ++i) {
    if (std::abs(s.sizes[i] - sizePixels) <= std::abs(s.sizes[best] - sizePixels)) best = i;
  }
  return s.fonts[best];
}

ImFontAtlas& Gui::Atlas() { return ReadyFonts().atlas; }

void Gui::RequestGlyphs(std::string_view utf8) {
  FontState& s = ReadyFonts();
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned int c = 0;
    int used = ImTextCharFromUtf8(&c, p, end);
    if (used <= 0) break;
    p += used;
    // ImGui 1.86 draws the Basic Multilingual Plane only.
    if (c == 0 || c > 0xFFFF) continue;
    ImWchar w = static_cast<ImWchar>(c);
    if (InBase(w) || s.requested.count(w)) continue;
    s.requested.insert(w);
    s.dirty = true;
  }
}

bool Gui::HasGlyph(uint32_t codepoint) {
  if (codepoint > 0xFFFF) return false;
  return Font(kDefaultSize)->FindGlyphNoFallback(static_cast<ImWchar>(codepoint)) != nullptr;
}

uint64_t Gui::atlasGeneration() { return ReadyFonts().generation; }

}  // namespace engine
