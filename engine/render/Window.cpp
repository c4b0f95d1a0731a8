#include "engine/render/Window.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <epoxy/gl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <stb_image_write.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Gui.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

// Sets an environment variable for as long as it lives, then puts back what was there (or
// nothing).
class EnvironmentOverride {
 public:
  EnvironmentOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~EnvironmentOverride() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentOverride(const EnvironmentOverride&) = delete;
  EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Starts SDL's video. On X11 that opens the input method, and Xlib's own input method then
// reads and parses the locale's whole compose table (half a megabyte of text for a UTF-8
// locale: a sixth of the work before the first frame, and a megabyte kept). The game takes no
// typed text, only keys, so the window's input method gets an empty table; the player's own
// setting is back in place as soon as the video has started.
bool StartVideo() {
  std::optional<EnvironmentOverride> noComposeTable;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) noComposeTable.emplace("XCOMPOSEFILE", "/dev/null");
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// How the process reaches OpenGL, settled by its first window that opens. Through EGL first:
// SDL's GLX start makes and drops a context of its own only to list the driver's extensions (a
// tenth of the work before the first frame in software OpenGL, more on some drivers), where EGL
// starts the driver once. A system whose EGL gives no OpenGL 3.3 core context gets its windows
// through GLX. The process keeps one hold on the library: closing the last window would unload
// the driver, and what the driver keeps for the process would then read as leaks.
struct GlLibrary {
  bool egl = true;
  bool settled = false;
  bool held = false;
};

GlLibrary& Library() {
  static GlLibrary library;
  return library;
}

class WindowBackend final : public FrameBackend {
 public:
  bool Open(const WindowSettings& settings, std::string& error);
  ~WindowBackend() override;

  bool PollEvents(World& world) override;
  void Present(World& world) override;
  float FrameSeconds() override;
  bool SaveScreenshot(const std::filesystem::path& file, std::string* why = nullptr) override;

 private:
  bool OpenWith(const WindowSettings& settings, bool egl, std::string& error);
  // Drops the device, the context and the window.
  void Close();
  void Attach(World& world);
  void UpdateScreenSize(World& world);
  // Draws the world's last frame and the GUI over it.
  void Draw(World& world, bool offScreen);

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  World* world_ = nullptr;
  Gui* gui_ = nullptr;
  bool guiBackends_ = false;
  uint64_t fontGeneration_ = 0;
  bool fontUploaded_ = false;
  bool minimised_ = false;
  bool shown_ = false;         // A frame was shown
  uint64_t lastFrame_ = 0;     // Performance counter at the start of the last frame
  uint64_t lastPresent_ = 0;   // Performance counter when the last frame was shown
  bool fixedFrame_ = false;
};

bool WindowBackend::Open(const WindowSettings& settings, std::string& error) {
  fixedFrame_ = settings.fixedFrame;
  GlLibrary& gl = Library();
  if (OpenWith(settings, gl.egl, error)) {
    gl.settled = true;
    return true;
  }
  if (!gl.egl || gl.settled) return false;
  // Nothing of the attempt through EGL stays: with the library unloaded, SDL loads it again
  // through GLX.
  std::string eglError = error;
  Close();
  if (gl.held) SDL_GL_UnloadLibrary();
  gl.held = false;
  gl.egl = false;
  Log::Engine(fmt::format("window: no OpenGL 3.3 through EGL ({}); trying GLX", eglError));
  error.clear();
  if (!OpenWith(settings, false, error)) return false;
  gl.settled = true;
  return true;
}

bool WindowBackend::OpenWith(const WindowSettings& settings, bool egl, std::string& error) {
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, egl ? "1" : "0");
  if (!StartVideo()) {
    error = fmt::format("cannot open a window: {}", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  GlLibrary& gl = Library();
  if (!gl.held) {
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
      error = fmt::format("cannot load OpenGL: {}", SDL_GetError());
      return false;
    }
    gl.held = true;
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow("Countersteer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(settings.width, 1), std::max(settings.height, 1), flags);
  if (!window_) {
    error = fmt::format("cannot open a window: {}", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error = fmt::format("cannot make an OpenGL 3.3 context: {}", SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  device_ = std::make_unique<GlDevice>();
  if (!device_->ok()) {
    error = device_->error();
    return false;
  }
  Log::Engine(fmt::format("window: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  return true;
}

WindowBackend::~WindowBackend() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  if (gui_) {
    gui_->platformNewFrame = nullptr;
    if (guiBackends_) {
      ImGuiContext* previous = ImGui::GetCurrentContext();
      gui_->MakeCurrent();
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::SetCurrentContext(previous);
    }
  }
  Close();
  // SDL's video stays up until the process ends, for the same reason as the hold on the
  // OpenGL library (GlLibrary).
}

void WindowBackend::Close() {
  if (context_) SDL_GL_MakeCurrent(window_, context_);
  device_.reset();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr;
  window_ = nullptr;
}

void WindowBackend::Attach(World& world) {
  world_ = &world;
  UpdateScreenSize(world);
  // The sizes the window's display offers, for the game's resolution setting.
  std::vector<DisplayMode> modes;
  int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back({mode.w, mode.h});
  }
  world.GetOrCreateSystem<RenderSystem>().SetDisplayModes(std::move(modes));
  gui_ = &world.GetOrCreateSystem<Gui>();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  gui_->MakeCurrent();
  guiBackends_ = ImGui_ImplSDL2_InitForOpenGL(window_, context_) && ImGui_ImplOpenGL3_Init("#version 330 core");
  if (guiBackends_) {
    // The GUI renderer would make its own RGBA copy of the whole font atlas along with its
    // shaders; it makes them here against a one-pixel stand-in atlas, drops that texture, and
    // draws with the device's one-channel texture of the real atlas instead.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* fonts = io.Fonts;
    ImFontAtlas standIn;
    standIn.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(1));
    standIn.TexPixelsAlpha8[0] = 0;
    standIn.TexWidth = standIn.TexHeight = 1;
    io.Fonts = &standIn;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;
  }
  ImGui::SetCurrentContext(previous);
  fontUploaded_ = device_->UploadFontAtlas();
  fontGeneration_ = Gui::atlasGeneration();
  gui_->platformNewFrame = [this] {
    if (!guiBackends_) return;
    // A rebuilt atlas (new glyphs, a new size) needs a new texture; an upload that had to wait
    // is tried again.
    if (!fontUploaded_ || fontGeneration_ != Gui::atlasGeneration()) {
      fontUploaded_ = device_->UploadFontAtlas();
      fontGeneration_ = Gui::atlasGeneration();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
  };
}

void WindowBackend::UpdateScreenSize(World& world) {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  rs.SetScreenSize(w, h);
  // The display's diagonal pixels per inch; a display that does not say reads unknown.
  float dpi = 0.0f;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0) dpi = 0.0f;
  rs.SetScreenDpi(dpi);
}

bool WindowBackend::PollEvents(World& world) {
  if (world_ != &world) Attach(world);
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (guiBackends_) {
      ImGuiContext* previous = ImGui::GetCurrentContext();
      gui_->MakeCurrent();
      ImGui_ImplSDL2_ProcessEvent(&event);
      ImGui::SetCurrentContext(previous);
    }
    world.DispatchEvent(event);
    if (event.type == SDL_QUIT) open = false;
    if (event.type != SDL_WINDOWEVENT || event.window.windowID != SDL_GetWindowID(window_)) continue;
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: world.SendApplicationFocus(true); break;
      case SDL_WINDOWEVENT_FOCUS_LOST: world.SendApplicationFocus(false); break;
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!minimised_) world.SendApplicationPause(true);
        minimised_ = true;
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        if (minimised_) world.SendApplicationPause(false);
        minimised_ = false;
        break;
      case SDL_WINDOWEVENT_CLOSE: open = false; break;
      default: break;
    }
  }
  UpdateScreenSize(world);
  return open;
}

float WindowBackend::FrameSeconds() {
  if (fixedFrame_) return HeadlessBackend::kFrameSeconds;
  uint64_t now = SDL_GetPerformanceCounter();
  float seconds = lastFrame_ == 0 ? 1.0f / 60.0f
                                  : static_cast<float>(static_cast<double>(now - lastFrame_) / SDL_GetPerformanceFrequency());
  lastFrame_ = now;
  return seconds;
}

void WindowBackend::Draw(World& world, bool offScreen) {
  const RenderSystem& rs = world.GetOrCreateSystem<RenderSystem>();
  device_->DrawScene(rs.frame(), rs.screenWidth(), rs.screenHeight(), offScreen);
  if (gui_ && guiBackends_ && !gui_->frameOpen()) {
    if (ImDrawData* data = gui_->drawData()) {
      device_->BindFrame();
      ImGuiContext* previous = ImGui::GetCurrentContext();
      gui_->MakeCurrent();
      ImGui_ImplOpenGL3_RenderDrawData(data);
      ImGui::SetCurrentContext(previous);
    }
  }
}

void WindowBackend::Present(World& world) {
  SDL_GL_MakeCurrent(window_, context_);
  Draw(world, false);
  device_->ShowFrame();
  shown_ = true;
  SDL_GL_SwapWindow(window_);

  int fps = Application::targetFrameRate();
  uint64_t frequency = SDL_GetPerformanceFrequency();
  if (fps > 0 && lastPresent_ != 0 && !fixedFrame_) {
    uint64_t due = lastPresent_ + frequency / static_cast<uint64_t>(fps);
    for (uint64_t now = SDL_GetPerformanceCounter(); now < due; now = SDL_GetPerformanceCounter()) {
      uint64_t ms = (due - now) * 1000 / frequency;
      SDL_Delay(ms > 1 ? static_cast<Uint32>(ms - 1) : 0);
    }
  }
  lastPresent_ = SDL_GetPerformanceCounter();
}

bool WindowBackend::SaveScreenshot(const std::filesystem::path& file, std::string* why) {
  if (!shown_ || !world_) {
    if (why) *why = "no frame was drawn";
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The window's back buffer is gone once shown: the last frame (the render system's frame and
  // the GUI's draw data, both kept until the next frame) is drawn again off screen.
  Draw(*world_, true);
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!device_->ReadFrame(rgba, w, h)) {
    if (why) *why = "no frame was drawn";
    return false;
  }
  // Encoded in memory and written with every write checked: a short write is a failure.
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  bool ok = stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4) != 0;
  std::FILE* out = ok ? std::fopen(file.c_str(), "wb") : nullptr;
  ok = out && std::fwrite(png.data(), 1, png.size(), out) == png.size();
  if (out) ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::string reason = png.empty() ? "the frame cannot be encoded" : std::strerror(errno);
    Log::EngineWarning(fmt::format("cannot write the screenshot {}: {}", file.string(), reason));
    if (why) *why = reason;
  }
  return ok;
}

}  // namespace

std::unique_ptr<FrameBackend> MakeWindowBackend(const WindowSettings& settings, std::string& error) {
  auto backend = std::make_unique<WindowBackend>();
  if (!backend->Open(settings, error)) return nullptr;
  return backend;
}

std::unique_ptr<FrameBackend> MakeWindowBackend(const Options& options, std::string& error) {
  WindowSettings settings;
  settings.fixedFrame = options.fixedFrame;
  return MakeWindowBackend(settings, error);
}

}  // namespace engine
