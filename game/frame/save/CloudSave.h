#pragma once
// The cloud key-value save, kept locally: string variables, each one file under the data
// folder's "cloud/" folder, written atomically. A load completes in a later frame through
// OnLoadComplete; settings make it fail or answer late, so the game's fall-backs run.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "game/frame/helpers/BrimbleEvent.h"

namespace game {

class CloudSave {
 public:
  static BrimbleEvent<bool> OnLoadComplete;  // success

  static void Load();  // Reads the stored variables; answers in a later frame
  static bool Save();  // Writes every variable now
  static std::string GetString(std::string_view name);
  static void SetString(std::string_view name, std::string_view value);
  static bool loadOutstanding();

  // Settings.
  static void SetFolder(const std::filesystem::path& folder);  // Default: <data folder>/cloud
  static void SetFail(bool fail);            // Loads and saves fail
  static void SetDelay(double seconds);      // Loads answer this much later (monotonic clock)
  static void SetHoldLoads(bool hold);       // Loads wait for CompleteHeldLoad
  static void CompleteHeldLoad(bool success);
  // Forgets the variables in memory, the settings and any outstanding load.
  static void Reset();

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
