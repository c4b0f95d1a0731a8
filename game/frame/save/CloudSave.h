#pragma once
// The cloud key-value save, kept locally: string variables, each one file under the data
// folder's "cloud/" folder, written atomically. A "cloud/" that is a link, or a variable file
// that is one, is never followed: the load fails or skips it and the save fails. A load completes in a later frame through
// OnLoadComplete; settings make it fail or answer late, so the game's fall-backs run. The
// variables in memory, the settings and an outstanding load are the world's (see GameServices).

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleEvent.h"

namespace game {

class CloudSave {
 public:
  static inline const BrimbleEvent<bool> OnLoadComplete;  // success

  static void Load();  // Reads the stored variables; answers in a later frame
  static bool Save();  // Writes every variable now; false (the reason in LastError) on a failure

  // What a save made elsewhere (on the save's writer thread) needs of the current world's cloud,
  // taken on the main thread: the folder, the fail setting and the variables other than `name`.
  struct Target {
    std::filesystem::path folder;
    bool fail = false;
    std::map<std::string, std::string, std::less<>> others;
    std::string tempSuffix;
  };
  static Target TargetFor(std::string_view name);
  // Saves as Save does with `name` holding `value`; touches no world, so any thread may call it.
  static bool Write(const Target& target, std::string_view name, std::string_view value, std::string* error);
  static std::string LastError();
  static std::string GetString(std::string_view name);
  static void SetString(std::string_view name, std::string_view value);

  // Settings of the current world's cloud, off in a new world.
  static void SetFail(bool fail);            // Loads and saves fail
  static void SetDelay(double seconds);      // Loads answer this much later (monotonic clock)
  static void SetHoldLoads(bool hold);       // Loads wait for CompleteHeldLoad
  static void CompleteHeldLoad(bool success);

  // Variable names are plain words (letters, digits, '_'), so a name never leaves the folder.
  static bool IsValidName(std::string_view name);

  // Answers outstanding loads once per frame.
  class Poller final : public engine::System {
   public:
    void BeginFrame(engine::World& world) override;
  };

 private:
  static void Finish(bool success);
};

}  // namespace game
