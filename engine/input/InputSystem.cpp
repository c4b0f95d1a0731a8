/*
 * Devices, scripted lines and game queries meet here: events that arrive between frames change
 * live state and latches, and BeginFrame turns these into a snapshot which the queries read until
 * the next frame. A timeline builds the same SDL events that the window would deliver, or moves a
 * virtual pad, so both run through HandleEvent. BeginFrame depends on its order: script, device
 * events, snapshot, connection handlers, then the player's actions. Pads are opened and closed as
 * their events are handled, but the news of it waits in a queue until the snapshot is complete.
 */
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/input/VirtualPad.h"
#include "engine/platform/Files.h"

namespace engine {

namespace {

// Pad sensors report m/s^2 while tilt is given in g, so UpdateAcceleration divides by this.
constexpr float kStandardGravity = 9.80665f;   // m/s^2 in one g
// Marks finger events made by a script. HandleEvent tells fingers apart by fingerId and does not
// look at this id.
constexpr SDL_TouchID kScriptTouchDevice = -42;

// Controller mapping databases, the first one found is loaded: the player's own in the data
// folder in use (never another one), then the game's. The player's is read without following a
// link, like every file of the data folder.
void LoadMappingDatabase() {
  struct Candidate {
    std::filesystem::path file;
    Files::Links links;
  };
  std::vector<Candidate> candidates;
  if (const auto& data = Application::persistentDataPathIfSet(); !data.empty()) {
    candidates.push_back({data / "gamecontrollerdb.txt", Files::Links::Refuse});
  }
  candidates.push_back({Resources::AssetRoot() / "input" / "gamecontrollerdb.txt", Files::Links::Follow});
  for (const auto& [file, links] : candidates) {
    std::error_code ec;
    // The entry itself is tested, not what a link points to. A link in the data folder, even a
    // dangling one, therefore counts as found; it is then refused by the read and the game's own
    // database is not tried.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) continue;
    std::optional<std::string> text = Files::ReadAll(file, links);
    int added = -1;
    // SDL takes the length as an int, so a larger file is turned away before the cast could wrap.
    // It leaves added at -1, the same as a failed read.
    if (text && text->size() <= static_cast<size_t>(std::numeric_limits<int>::max())) {
      SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
      // The 1 tells SDL to close the stream itself when it has finished. The text has to outlive
      // this call, because the stream reads straight from its memory.
      added = rw ? SDL_GameControllerAddMappingsFromRW(rw, 1) : -1;
    }
    if (added < 0) {
      Log::EngineWarning(fmt::format("input: cannot read the controller mappings in {}: {}", file.string(),
                                     text ? SDL_GetError() : "not a readable file"));
    } else {
      Log::Engine(fmt::format("input: {} controller mappings from {}", added, file.string()));
    }
    return;
  }
}

}  // namespace

InputSystem::InputSystem() {
  // Pads keep working while the window is in the background and when there is no window.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    devicesStarted_ = true;
    startedSubsystems_ |= SDL_INIT_GAMECONTROLLER;
    // Sensors and haptics are extras: pads work without them, so a failure here is passed over.
    // Each one that starts is recorded, and the destructor quits just those.
    for (Uint32 optional : {SDL_INIT_SENSOR, SDL_INIT_HAPTIC}) {
      if (SDL_InitSubSystem(optional) == 0) startedSubsystems_ |= optional;
    }
    LoadMappingDatabase();
  } else {
    Log::EngineWarning(fmt::format("input: no pads: {}", SDL_GetError()));
  }
  touch_ = std::make_unique<CustomController>(0, "Touch controller", TouchElements::Axes(), TouchElements::Buttons());
  player_ = std::make_unique<Player>(*this, 0);
}

void InputSystem::UseLibrary(InputMapLibrary library) {
  // The library has to be replaced before the reload, or the player would build its maps from the
  // old one.
  library_ = std::move(library);
  player_->ReloadMaps();
}

InputSystem::~InputSystem() {
  // The virtual pad and the open devices hold SDL handles, so they go before the subsystems that
  // own them are shut down. Left to the members' own destruction, they would be closed after SDL
  // had quit.
  scriptPad_.reset();
  joysticks_.clear();
  if (startedSubsystems_ & SDL_INIT_HAPTIC) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  if (startedSubsystems_ & SDL_INIT_SENSOR) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  if (startedSubsystems_ & SDL_INIT_GAMECONTROLLER) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// --- Events ---

void InputSystem::HandleEvent(World&, const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat is not a new press; only the first key-down of a hold counts.
      if (e.key.repeat) break;
      int code = e.key.keysym.scancode;
      // The bitsets are indexed without a range check, so a code outside the table has to be
      // dropped here.
      if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) break;
      size_t k = static_cast<size_t>(code);
      if (e.type == SDL_KEYDOWN) {
        // Latches are set on a change of state only, so a second key-down for a held key makes no
        // new press and a key-up for a key that is not held makes no release. They survive until
        // BeginFrame, which is how a key that is already up again is still noticed.
        if (!keysHeld_[k]) keysDownLatch_[k] = true;
        keysHeld_[k] = true;
      } else {
        if (keysHeld_[k]) keysUpLatch_[k] = true;
        keysHeld_[k] = false;
      }
      break;
    }
    case SDL_MOUSEBUTTONDOWN: {
      // SDL counts buttons from 1 (left), the game from 0.
      int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
                 : e.button.button == SDL_BUTTON_MIDDLE ? 2 : -1;
      // Only the press is kept, as there is no held or released state for the mouse. Other buttons
      // give -1 and are ignored.
      if (button >= 0) mouseDownLatch_[static_cast<size_t>(button)] = true;
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device SDL puts a device index in which; for a removed one, as below, it is
      // the instance id. The two must not be swapped: OpenDevice turns the index into an id.
      OpenDevice(e.cdevice.which, true);
      break;
    case SDL_JOYDEVICEADDED:
      // Pads with a mapping arrive once more as a controller; open the rest as joysticks.
      if (!SDL_IsGameController(e.jdevice.which)) OpenDevice(e.jdevice.which, false);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      CloseDevice(e.cdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      // A mapped pad can announce its removal both as a controller and as a joystick. The second
      // call finds no such id and does nothing, so the disconnect is reported once.
      CloseDevice(e.jdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (Joystick* j = FindJoystick(e.cbutton.which)) j->LatchButtonDown(e.cbutton.button);
      break;
    case SDL_JOYBUTTONDOWN:
      // SDL sends raw joystick events for a mapped pad as well, numbered by the hardware. Letting
      // them through would latch the wrong button, since such a pad's latches use the controller
      // numbering.
      if (Joystick* j = FindJoystick(e.jbutton.which); j && !j->isRecognized()) j->LatchButtonDown(e.jbutton.button);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = e.tfinger;
      Vec2 normalized(std::clamp(f.x, 0.0f, 1.0f), std::clamp(f.y, 0.0f, 1.0f));
      Vec2 pixels = normalized;
      // Pixels need the window's size: (0.5, 0.25) in an 800 by 600 window becomes (400, 150).
      // Without video, or when the event names no existing window, the position stays in 0..1.
      if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_Window* w = SDL_GetWindowFromID(f.windowID)) {
          int width = 0, height = 0;
          SDL_GetWindowSize(w, &width, &height);
          pixels = normalized * Vec2(static_cast<float>(width), static_cast<float>(height));
        }
      }
      int64_t finger = static_cast<int64_t>(f.fingerId);
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == finger; });
      if (e.type == SDL_FINGERUP) {
        if (it != touches_.end()) {
          // A lifted finger stays in the list so that the next frame can show it once as Ended;
          // UpdateTouches removes it after that copy.
          it->phase = TouchPhase::Ended;
          it->position = pixels;
          it->normalizedPosition = normalized;
        }
      } else if (it == touches_.end()) {
        touches_.push_back(Touch{finger, pixels, normalized, TouchPhase::Began});
      } else {
        // A finger that lands and moves before the next frame keeps Began, otherwise the game
        // would miss its start.
        if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
        it->position = pixels;
        it->normalizedPosition = normalized;
      }
      break;
    }
    default:
      break;
  }
}

void InputSystem::OpenDevice(int deviceIndex, bool asController) {
  // The index is only good for the current device list, and the event may be older than that list,
  // so it is checked again.
  if (!devicesStarted_ || deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks()) return;
  int instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // The instance id stays with a device while it is connected, unlike the index. A device that is
  // already open is left alone, so a repeated event adds no second entry.
  if (instance < 0 || FindJoystick(instance)) return;
  std::unique_ptr<Joystick> j;
  if (asController) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // The joystick handle here belongs to the controller; Joystick closes the controller alone in
    // this case.
    j = std::make_unique<Joystick>(c, SDL_GameControllerGetJoystick(c));
  } else {
    SDL_Joystick* raw = SDL_JoystickOpen(deviceIndex);
    if (!raw) return;
    j = std::make_unique<Joystick>(nullptr, raw);
  }
  int id = j->id();
  std::string name = j->name();
  // The pad joins the list before the player hears of it, so that a lookup by id already finds it.
  // Its id and name were copied first because j is empty after the move.
  joysticks_.push_back(std::move(j));
  player_->OnJoystickConnected(id);
  Log::Engine(fmt::format("input: pad connected: [{}] {}", id, name));
  pendingStatus_.emplace_back(true, ControllerStatusChanged{ControllerType::Joystick, id, name});
}

void InputSystem::CloseDevice(int instanceId) {
  auto it = std::find_if(joysticks_.begin(), joysticks_.end(), [&](const auto& j) { return j->id() == instanceId; });
  if (it == joysticks_.end()) return;
  // The name is copied and the player's maps for this pad are cleared while the Joystick still
  // exists; the erase below destroys it.
  ControllerStatusChanged status{ControllerType::Joystick, instanceId, (*it)->name()};
  player_->ClearMaps(ControllerType::Joystick, instanceId);
  joysticks_.erase(it);
  Log::Engine(fmt::format("input: pad disconnected: [{}] {}", instanceId, status.name));
  pendingStatus_.emplace_back(false, std::move(status));
}

// --- The frame ---

void InputSystem::Dispatch(World& world, const SDL_Event& event) { world.DispatchEvent(event); }

void InputSystem::PumpDevices(World& world) {
  if (!devicesStarted_) return;
  // The window backend polls every event before the frame; pad events that came since (or every
  // one of them, when there is no window) are taken here and handed to every system.
  SDL_PumpEvents();
  SDL_Event events[32];
  int n;
  // The type range takes joystick and controller events and leaves window, key and finger events
  // in the queue for the window backend. Up to 32 come at a time, and the loop runs until none are
  // left, which includes events queued while others are handled. An error returns a negative count
  // and ends it too.
  while ((n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) > 0) {
    for (int i = 0; i < n; ++i) Dispatch(world, events[i]);
  }
}

void InputSystem::BeginFrame(World& world) {
  // The script goes first so that its keys and fingers are in the latches, and its virtual pad's
  // changes are waiting in SDL, before this frame's state is taken.
  ApplyScript(world);
  PumpDevices(world);

  // The keyboard: a key pressed and released between two frames is held for this one frame and
  // goes up in the next.
  std::bitset<SDL_NUM_SCANCODES> tap = keysDownLatch_ & ~keysHeld_;
  // For a tap, both latches are set and the key is no longer held, so tap is 1: this frame reads
  // down 1, held 1, up 0. The up latch is then loaded with tap, and the next frame reads down 0,
  // held 0, up 1. A held key that is released and pressed again between frames is no tap, and
  // reads down, up and held together.
  frameDown_ = keysDownLatch_;
  frameMouseDown_ = mouseDownLatch_;
  mouseDownLatch_.reset();
  frameUp_ = keysUpLatch_ & ~tap;
  frameHeld_ = keysHeld_ | keysDownLatch_;
  keysDownLatch_.reset();
  keysUpLatch_ = tap;

  double now = world.time().unscaledTime;
  // Pads take their state after the pump, which has filled their button latches.
  // UpdateAcceleration comes last of these because it reads a pad's sensor and the arrow keys of
  // this frame.
  for (auto& j : joysticks_) j->Update(now);
  touch_->Update();
  UpdateTouches();
  UpdateAcceleration();

  std::vector<std::pair<bool, ControllerStatusChanged>> status;
  // The queue is emptied before any handler runs, so a status change caused by a handler waits for
  // the next frame instead of altering the list being walked.
  status.swap(pendingStatus_);
  for (const auto& [connected, s] : status) {
    // Handlers are called from a copy, so one may add or remove handlers while it runs. A handler
    // removed this way can still receive the status being delivered.
    for (const Handler& h : std::vector<Handler>(handlers_)) {
      if (h.connected == connected) h.fn(s);
    }
  }

  // Actions are evaluated from the finished snapshot, after the connection handlers. The unscaled
  // step keeps them running at real speed whatever the game's time scale.
  player_->Evaluate(world.time().unscaledDeltaTime);
}

void InputSystem::UpdateTouches() {
  // The frame gets its copy first, then the live list is made ready for new events. A finger that
  // lands, rests, moves and lifts over four frames reads Began, Stationary, Moved, Ended, and is
  // gone in the fifth.
  frameTouches_ = touches_;
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
}

void InputSystem::UpdateAcceleration() {
  // A scripted tilt outranks the pad and the arrow keys, and holds until another value is set or
  // it is cleared.
  if (scriptedAcceleration_) {
    acceleration_ = *scriptedAcceleration_;
    return;
  }
  for (const auto& j : joysticks_) {
    if (!j->hasAccelerometer()) continue;
    // The pad held flat stands for the device lying face up: the pad's up axis is the device's
    // screen normal and the pad's axis towards the player is the device's down-the-screen axis.
    // A sensor reads the push that holds it up; tilt reads the pull of gravity.
    Vec3 s = j->accelerometer();
    // A pad lying still and flat reads about (0, 9.80665, 0). Reordered that is (0, 0, 9.80665),
    // and negated and divided by one g it gives (0, 0, -1), the face-up reading.
    acceleration_ = -Vec3(s.x, -s.z, s.y) / kStandardGravity;
    return;
  }
  // Keys: a device tipped fully over to the side of the held arrows.
  float x = (GetKey(SDL_SCANCODE_RIGHT) ? 1.0f : 0.0f) - (GetKey(SDL_SCANCODE_LEFT) ? 1.0f : 0.0f);
  float y = (GetKey(SDL_SCANCODE_UP) ? 1.0f : 0.0f) - (GetKey(SDL_SCANCODE_DOWN) ? 1.0f : 0.0f);
  // No arrows, or opposite ones that cancel out, mean lying flat; this also keeps a zero vector
  // away from normalize. Right and up together give about (0.71, 0.71, 0), still one g long.
  acceleration_ = (x == 0.0f && y == 0.0f) ? Vec3(0.0f, 0.0f, -1.0f) : glm::normalize(Vec3(x, y, 0.0f));
}

// --- Queries ---

bool InputSystem::GetKey(Key key) const {
  // The range test comes first because the bitset does not check its index; unknown keys read as
  // not held.
  return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && frameHeld_[static_cast<size_t>(key)];
}
bool InputSystem::GetKeyDown(Key key) const {
  return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && frameDown_[static_cast<size_t>(key)];
}
bool InputSystem::GetKeyUp(Key key) const {
  return key > SDL_SCANCODE_UNKNOWN && key < SDL_NUM_SCANCODES && frameUp_[static_cast<size_t>(key)];
}
bool InputSystem::anyKey() const { return frameHeld_.any(); }
bool InputSystem::anyKeyDown() const { return frameDown_.any(); }

bool InputSystem::GetMouseButtonDown(int button) const {
  return button >= 0 && button < kMouseButtons && frameMouseDown_[static_cast<size_t>(button)];
}

std::vector<Joystick*> InputSystem::joysticks() const {
  std::vector<Joystick*> out;
  out.reserve(joysticks_.size());
  for (const auto& j : joysticks_) out.push_back(j.get());
  return out;
}

Joystick* InputSystem::FindJoystick(int id) const {
  for (const auto& j : joysticks_) {
    if (j->id() == id) return j.get();
  }
  return nullptr;
}

const Touch& InputSystem::GetTouch(int index) const {
  // A bad index gets this shared default, whose phase reads Began. Callers have to go by
  // touchCount, not by the phase.
  static const Touch none{};
  if (index < 0 || index >= touchCount()) return none;
  return frameTouches_[static_cast<size_t>(index)];
}

int InputSystem::touchDeviceCount() const { return SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetNumTouchDevices() : 0; }

Player& InputSystem::player(int) { return *player_; }

CustomController* InputSystem::FindCustomController(int id) const {
  return touch_ && touch_->id() == id ? touch_.get() : nullptr;
}

int InputSystem::AddControllerConnectedHandler(ControllerHandler handler) {
  // Both kinds of handler share one list and one counter, so a handle is unique across them and
  // RemoveHandler needs no kind.
  handlers_.push_back(Handler{nextHandle_, true, std::move(handler)});
  return nextHandle_++;
}

int InputSystem::AddControllerDisconnectedHandler(ControllerHandler handler) {
  handlers_.push_back(Handler{nextHandle_, false, std::move(handler)});
  return nextHandle_++;
}

void InputSystem::RemoveHandler(int handle) {
  std::erase_if(handlers_, [&](const Handler& h) { return h.handle == handle; });
}

// --- Scripted input ---

void InputSystem::SetScript(InputScript script) {
  script_ = std::move(script);
  byFrame_.clear();
  bySeconds_.clear();
  nextByFrame_ = nextBySeconds_ = 0;
  // The lists hold positions in script_.events, not copies of the events. That position also
  // stands for the file order, which ApplyScript restores when frame lines and seconds lines fall
  // due together.
  for (size_t i = 0; i < script_.events.size(); ++i) {
    const ScriptEvent& ev = script_.events[i];
    if (ev.bySeconds) {
      bySeconds_.emplace_back(ev.seconds, i);
    } else {
      byFrame_.emplace_back(ev.frame, i);
    }
  }
  // Ties by event, so lines due together keep their file order.
  std::sort(byFrame_.begin(), byFrame_.end());
  std::sort(bySeconds_.begin(), bySeconds_.end());
}

bool InputSystem::LoadScript(const std::string& file, std::string& error) {
  std::error_code ec;
  // On Linux a folder can be opened as a stream and fails only when read, so it is tested by
  // itself to give a clear message.
  if (std::filesystem::is_directory(file, ec)) {
    error = "the input file " + file + " is a folder";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = fmt::format("cannot read the input file {}: {}", file, std::strerror(errno));
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = "cannot read the input file " + file + " to its end";
    return false;
  }
  std::string why;
  // Action names are checked against the library in use now, so the game's library has to be set
  // before the script is loaded. The running script is replaced only after the parse has
  // succeeded.
  auto script = InputScript::Parse(text.str(), &library_, why);
  if (!script) {
    error = "input file " + file + ", " + why;
    return false;
  }
  SetScript(std::move(*script));
  return true;
}

bool InputSystem::scriptFinished() const {
  // Finished means that every line has been applied, which is true at once for an empty script.
  // Keys, tilt and the pad keep the state the last lines gave them.
  return nextByFrame_ == byFrame_.size() && nextBySeconds_ == bySeconds_.size();
}

void InputSystem::ApplyScript(World& world) {
  if (scriptFinished()) return;
  const TimeState& t = world.time();
  dueScript_.clear();
  // Anything at or before the current frame is due, so lines that were passed over, such as those
  // for frames 1 to 50 of a script set at frame 50, are applied together and not lost.
  for (; nextByFrame_ < byFrame_.size() && byFrame_[nextByFrame_].first <= t.frameCount; ++nextByFrame_) {
    dueScript_.push_back(byFrame_[nextByFrame_].second);
  }
  // The small margin absorbs rounding in the summed time, which could otherwise put a line one
  // frame late.
  for (; nextBySeconds_ < bySeconds_.size() && bySeconds_[nextBySeconds_].first <= t.unscaledTime + 1e-9;
       ++nextBySeconds_) {
    dueScript_.push_back(bySeconds_[nextBySeconds_].second);
  }
  // Lines due in the same frame apply in file order.
  std::sort(dueScript_.begin(), dueScript_.end());
  for (size_t i : dueScript_) {
    const ScriptEvent& ev = script_.events[i];
    switch (ev.kind) {
      case ScriptEvent::Kind::Key: {
        SDL_Event e{};
        // The rest of the event is zero, so repeat is 0 and HandleEvent does not drop it. It is
        // dispatched directly, without SDL's queue, and so reaches the latches before BeginFrame
        // reads them.
        e.type = ev.values[0] != 0.0f ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = ev.values[0] != 0.0f ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(ev.index);
        e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(ev.index));
        e.key.timestamp = SDL_GetTicks();
        Dispatch(world, e);
        break;
      }
      case ScriptEvent::Kind::PadConnect:
      case ScriptEvent::Kind::PadButton:
      case ScriptEvent::Kind::PadAxis:
        // The first connect, button or axis line creates the pad, so a script need not connect it
        // explicitly. After a disconnect, the next such line creates a new one.
        if (!scriptPad_) scriptPad_ = std::make_unique<VirtualPad>("Scripted pad");
        if (ev.kind == ScriptEvent::Kind::PadButton) {
          scriptPad_->SetButton(static_cast<SDL_GameControllerButton>(ev.index), ev.values[0] != 0.0f);
        } else if (ev.kind == ScriptEvent::Kind::PadAxis) {
          scriptPad_->SetAxis(static_cast<SDL_GameControllerAxis>(ev.index), ev.values[0]);
        }
        break;
      case ScriptEvent::Kind::PadDisconnect:
        scriptPad_.reset();
        break;
      case ScriptEvent::Kind::TouchMove:
      case ScriptEvent::Kind::TouchUp: {
        // A script line gives only a position, so whether it is a landing or a move depends on the
        // live touches. Earlier lines of this frame have already changed that list: two lines for
        // a new finger become a down and then a motion.
        bool known = std::any_of(touches_.begin(), touches_.end(), [&](const Touch& tt) {
          return tt.fingerId == ev.index && tt.phase != TouchPhase::Ended;
        });
        SDL_Event e{};
        if (ev.kind == ScriptEvent::Kind::TouchUp) {
          // Lifting a finger that is not down sends nothing; this break leaves the whole case.
          if (!known) break;
          e.type = SDL_FINGERUP;
        } else {
          e.type = known ? SDL_FINGERMOTION : SDL_FINGERDOWN;
        }
        e.tfinger.touchId = kScriptTouchDevice;
        e.tfinger.fingerId = ev.index;
        e.tfinger.x = ev.values[0];
        e.tfinger.y = ev.values[1];
        e.tfinger.pressure = e.type == SDL_FINGERUP ? 0.0f : 1.0f;
        if (ev.kind == ScriptEvent::Kind::TouchUp) {
          // An up line carries no position, so the finger is lifted where it was last seen.
          for (const Touch& tt : touches_) {
            if (tt.fingerId == ev.index) {
              e.tfinger.x = tt.normalizedPosition.x;
              e.tfinger.y = tt.normalizedPosition.y;
            }
          }
        }
        Dispatch(world, e);
        break;
      }
      case ScriptEvent::Kind::Tilt:
        scriptedAcceleration_ = Vec3(ev.values[0], ev.values[1], ev.values[2]);
        break;
      case ScriptEvent::Kind::Action:
        // The value is set before the player's Evaluate later in this same frame, so it counts at
        // once.
        player_->SetScriptedValue(ev.name, ev.values[0]);
        break;
    }
  }
}

// --- Short calls ---

namespace Input {
// The service is looked up in the current world on every call, so these functions need a current
// world and follow a change of it. The first use may also create the service and start the
// devices.
InputSystem& system() { return World::Current().GetOrCreateSystem<InputSystem>(); }
Player& player(int id) { return system().player(id); }
bool GetKey(Key key) { return system().GetKey(key); }
bool GetKeyDown(Key key) { return system().GetKeyDown(key); }
bool GetMouseButtonDown(int button) { return system().GetMouseButtonDown(button); }
bool GetKeyUp(Key key) { return system().GetKeyUp(key); }
bool anyKeyDown() { return system().anyKeyDown(); }
int touchCount() { return system().touchCount(); }
int touchDeviceCount() { return system().touchDeviceCount(); }
const Touch& GetTouch(int index) { return system().GetTouch(index); }
Vec3 acceleration() { return system().acceleration(); }
int joystickCount() { return system().joystickCount(); }
}  // namespace Input

}  // namespace engine
