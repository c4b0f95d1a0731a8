#include "engine/render/Gui.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <set>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kDefaultSize = 18.0f;

// What the Latin font can draw: Latin with its supplements, Greek, Cyrillic, punctuation,
// currency and letter-like signs, arrows, the circled numbers it has and shapes. Every other
// character (kana, ideographs, Hangul, full-width forms, ...) comes from the CJK font.
constexpr ImWchar kLatinRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F,
                                    0x20A0, 0x20CF, 0x2100, 0x218F, 0x2190, 0x21FF, 0x2460, 0x2469,
                                    0x25A0, 0x25FF, 0xFFFD, 0xFFFD, 0};
// What is built from the start: everything of it but three blocks, which are built whole when
// text first asks for one of their characters (a language's own letters arrive with its first
// texts): the Latin extensions, Greek and Cyrillic.
constexpr ImWchar kStartRanges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2100, 0x218F, 0x2190,
                                    0x21FF, 0x2460, 0x2469, 0x25A0, 0x25FF, 0xFFFD, 0xFFFD, 0};
constexpr ImWchar kLaterBlocks[] = {0x0100, 0x024F, 0x0370, 0x03FF, 0x0400, 0x052F, 0};

// A font file mapped read-only while the atlas is built from it. The rasteriser reads only the
// tables and the glyphs it draws, so only those pages of the file come into memory (a few
// hundred kilobytes of the 5 MB CJK font for a language's texts), and none stay once the atlas
// is built: the file is mapped again for the next rebuild.
class MappedFont {
 public:
  MappedFont() = default;
  ~MappedFont() { Unmap(); }
  MappedFont(const MappedFont&) = delete;
  MappedFont& operator=(const MappedFont&) = delete;

  // False when the file is missing, empty, too large for the atlas or cannot be mapped.
  bool Map(const char* path) {
    if (data_) return true;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= INT_MAX;
    void* data = ok ? mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0) : MAP_FAILED;
    close(fd);
    if (data == MAP_FAILED) return false;
    data_ = data;
    size_ = static_cast<size_t>(st.st_size);
    return true;
  }
  void Unmap() {
    if (data_) munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
  }
  void* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

// The program's fonts. Sizes are built when first asked for and the CJK font is merged into
// every built size when the first character needing it is asked for; the atlas only borrows
// the font files' bytes while it is built. Every change rebuilds the one atlas, keeping the
// ImFont objects.
struct FontState {
  ImFontAtlas atlas;
  std::vector<float> sizes{14.0f, 18.0f, 24.0f, 32.0f, 48.0f};
  std::vector<ImFont*> fonts{nullptr, nullptr, nullptr, nullptr, nullptr};  // Parallel to sizes
  std::vector<bool> wanted{false, false, false, false, false};            // Built at the next rebuild
  std::set<ImWchar> requested;       // Characters beyond the start ranges, found or not
  bool dirty = false;                // A rebuild is owed
  ImVector<ImWchar> latinRanges, cjkRanges;
  MappedFont latinFile, cjkFile;     // Mapped only while the atlas is built
  bool haveLatin = false, haveCjk = false;
  uint64_t generation = 0;
  bool ready = false;
};

FontState& Fonts() {
  static FontState state;
  return state;
}

bool InRanges(const ImWchar* ranges, ImWchar c) {
  for (size_t i = 0; ranges[i] != 0; i += 2) {
    if (c >= ranges[i] && c <= ranges[i + 1]) return true;
  }
  return false;
}

bool InLatin(ImWchar c) { return InRanges(kLatinRanges, c); }
bool Built(const FontState& s, ImWchar c) { return InRanges(kStartRanges, c) || s.requested.count(c) > 0; }

// Notes a character for the next rebuild; one of the later blocks comes whole.
void Request(FontState& s, ImWchar c) {
  ImWchar first = c, last = c;
  for (size_t i = 0; kLaterBlocks[i] != 0; i += 2) {
    if (c >= kLaterBlocks[i] && c <= kLaterBlocks[i + 1]) {
      first = kLaterBlocks[i];
      last = kLaterBlocks[i + 1];
    }
  }
  for (unsigned w = first; w <= last; ++w) s.requested.insert(static_cast<ImWchar>(w));
  if (s.ready) s.dirty = true;
}

size_t Nearest(const FontState& s, float sizePixels) {
  size_t best = 0;
  for (size_t i = 1; i < s.sizes.size(); ++i) {
    if (std::abs(s.sizes[i] - sizePixels) <= std::abs(s.sizes[best] - sizePixels)) best = i;
  }
  return best;
}

ImFontConfig Borrowed(const MappedFont& file, float size) {
  ImFontConfig cfg;
  cfg.FontData = file.data();
  cfg.FontDataSize = static_cast<int>(file.size());
  cfg.FontDataOwnedByAtlas = false;
  cfg.SizePixels = size;
  return cfg;
}

// Builds the atlas again from every wanted size, each with the CJK font merged in when some
// text needs it. A rebuild that only makes the dropped pixels again, from the same glyphs, keeps
// the generation: nothing new to upload.
void Rebuild(FontState& s, bool newGeneration = true) {
  s.dirty = false;
  if (!s.haveLatin) return;  // ImGui's own font, built once at every size
  if (!s.latinFile.Map(kLatinFont)) {
    // The file went away after the start: the text keeps the glyphs it has.
    Log::EngineWarning("GUI font cannot be read again; no new characters or sizes are built");
    return;
  }
  // The Latin font draws the start ranges and what was asked for of its own characters; the
  // CJK font is merged in (and read) only for characters beyond those.
  ImFontGlyphRangesBuilder latinBuilder, cjkBuilder;
  latinBuilder.AddRanges(kStartRanges);
  bool cjk = false;
  for (ImWchar c : s.requested) {
    if (InLatin(c)) {
      latinBuilder.AddChar(c);
    } else {
      cjkBuilder.AddChar(c);
      cjk = true;
    }
  }
  s.latinRanges.clear();
  latinBuilder.BuildRanges(&s.latinRanges);
  cjk = cjk && s.haveCjk;
  if (cjk && !s.cjkFile.Map(kCjkFont)) {
    Log::EngineWarning("GUI font for Chinese, Japanese and Korean cannot be read");
    s.haveCjk = cjk = false;
  }
  if (cjk) {
    s.cjkRanges.clear();
    cjkBuilder.BuildRanges(&s.cjkRanges);
  }
  s.atlas.ClearInputData();
  for (size_t i = 0; i < s.sizes.size(); ++i) {
    if (!s.wanted[i]) continue;
    if (!s.fonts[i]) {
      s.fonts[i] = IM_NEW(ImFont);
      s.atlas.Fonts.push_back(s.fonts[i]);
    }
    // Each size's own inputs next to each other: the Latin font, then the CJK font merged in.
    ImFontConfig latin = Borrowed(s.latinFile, s.sizes[i]);
    latin.OversampleH = 2;
    latin.GlyphRanges = s.latinRanges.Data;
    latin.DstFont = s.fonts[i];
    ImFormatString(latin.Name, IM_ARRAYSIZE(latin.Name), "DejaVuSans, %.0fpx", s.sizes[i]);
    s.atlas.ConfigData.push_back(latin);
    if (cjk) {
      ImFontConfig merged = Borrowed(s.cjkFile, s.sizes[i]);
      merged.MergeMode = true;
      merged.OversampleH = 1;
      merged.GlyphRanges = s.cjkRanges.Data;
      merged.DstFont = s.fonts[i];
      ImFormatString(merged.Name, IM_ARRAYSIZE(merged.Name), "WenQuanYi Micro Hei, %.0fpx", s.sizes[i]);
      s.atlas.ConfigData.push_back(merged);
    }
  }
  s.atlas.ClearTexData();
  s.atlas.Build();
  // The glyphs are in the atlas now: the files' pages go, and nothing points at them.
  for (ImFontConfig& cfg : s.atlas.ConfigData) {
    cfg.FontData = nullptr;
    cfg.FontDataSize = 0;
  }
  s.latinFile.Unmap();
  s.cjkFile.Unmap();
  if (newGeneration) ++s.generation;
}

// Without the Latin font: ImGui's own font at every size, built at once.
void SetUpBuiltInFonts(FontState& s) {
  for (size_t i = 0; i < s.sizes.size(); ++i) {
    ImFontConfig cfg;
    cfg.SizePixels = s.sizes[i];
    s.fonts[i] = s.atlas.AddFontDefault(&cfg);
    s.wanted[i] = true;
  }
  s.atlas.Build();
  ++s.generation;
  s.dirty = false;
}

void SetUpFonts(FontState& s) {
  std::error_code ec;
  s.haveLatin = s.latinFile.Map(kLatinFont);
  s.haveCjk = std::filesystem::is_regular_file(kCjkFont, ec);
  s.ready = true;
  if (!s.haveLatin) {
    Log::EngineWarning("GUI fonts missing; drawing text with the built-in font");
    SetUpBuiltInFonts(s);
    return;
  }
  if (!s.haveCjk) Log::EngineWarning("GUI font for Chinese, Japanese and Korean missing");
  s.wanted[Nearest(s, kDefaultSize)] = true;
  Rebuild(s);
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
  if (fonts.dirty && !fonts.atlas.Locked) Rebuild(fonts);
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

const std::vector<float>& Gui::FontSizes() { return Fonts().sizes; }

ImFont* Gui::Font(float sizePixels) {
  FontState& s = ReadyFonts();
  size_t want = Nearest(s, sizePixels);
  if (s.fonts[want] && s.wanted[want]) return s.fonts[want];
  if (!s.wanted[want]) {
    s.wanted[want] = true;
    s.dirty = true;
  }
  if (!s.atlas.Locked) {
    Rebuild(s);
    return s.fonts[want];
  }
  // Between a frame's start and its end the atlas is in use: the size comes with the next
  // frame, and until then the nearest size built stands in.
  size_t best = 0;
  bool found = false;
  for (size_t i = 0; i < s.sizes.size(); ++i) {
    if (!s.fonts[i] || !s.fonts[i]->IsLoaded()) continue;
    if (!found || std::abs(s.sizes[i] - sizePixels) < std::abs(s.sizes[best] - sizePixels)) best = i;
    found = true;
  }
  return s.fonts[best];
}

ImFontAtlas& Gui::Atlas() { return ReadyFonts().atlas; }

void Gui::RequestGlyphs(std::string_view utf8) {
  // Only noted here: the fonts are built (or rebuilt) before the next frame that draws text.
  FontState& s = Fonts();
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
    if (Built(s, w)) continue;
    Request(s, w);
  }
}

bool Gui::HasGlyph(uint32_t codepoint) {
  if (codepoint > 0xFFFF) return false;
  ImWchar c = static_cast<ImWchar>(codepoint);
  FontState& s = ReadyFonts();
  // A character of the Latin font not built yet is built now, outside a frame; the CJK ones
  // come with the next frame, as for text.
  if (InLatin(c) && !Built(s, c)) {
    Request(s, c);
    if (!s.atlas.Locked) Rebuild(s);
  }
  return Font(kDefaultSize)->FindGlyphNoFallback(c) != nullptr;
}

uint64_t Gui::atlasGeneration() { return ReadyFonts().generation; }

bool Gui::AtlasPixels(unsigned char*& pixels, int& width, int& height) {
  FontState& s = ReadyFonts();
  pixels = nullptr;
  width = height = 0;
  if (!s.atlas.TexPixelsAlpha8) {
    if (s.atlas.Locked) return false;
    // ImGui's own font builds its pixels again by itself, from data it keeps.
    if (s.haveLatin) {
      Rebuild(s, s.dirty);
      if (!s.atlas.TexPixelsAlpha8) return false;
    }
  }
  s.atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
  return pixels != nullptr;
}

void Gui::DropAtlasPixels() {
  FontState& s = Fonts();
  if (s.ready && !s.atlas.Locked) s.atlas.ClearTexData();
}

}  // namespace engine
