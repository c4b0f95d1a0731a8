/*
 * Reads the JSON table that maps the game's own leaderboard and achievement names to their ids in
 * each store. Get loads and parses it on first use and keeps it for the rest of the run; lookups
 * then search its records in order.
 */
#include "game/frame/platform/StoreIdentifiers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "game/frame/helpers/BrimbleDebug.h"

namespace game {

namespace {

// A missing field and one that is not a string both give an empty string, so a number such as 12
// is not converted.
std::string Field(const nlohmann::json& object, const char* name) {
  auto it = object.find(name);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing list gives no records rather than a failure. Entries without a local identifier are
// dropped, since lookups go by it; empty store ids are kept.
std::vector<StoreIdentifiers::Record> Records(const nlohmann::json& root, const char* name) {
  std::vector<StoreIdentifiers::Record> out;
  auto list = root.find(name);
  if (list == root.end() || !list->is_array()) return out;
  for (const auto& item : *list) {
    if (!item.is_object()) continue;
    StoreIdentifiers::Record r{Field(item, "localIdentifier"), Field(item, "appleIdentifier"),
                               Field(item, "googleIdentifier"), Field(item, "steamIdentifier")};
    if (!r.localIdentifier.empty()) out.push_back(std::move(r));
  }
  return out;
}

// The first match wins when an id is repeated. The pointer aims into the vector, so it holds only
// while that vector is unchanged.
const StoreIdentifiers::Record* FindIn(const std::vector<StoreIdentifiers::Record>& records, std::string_view id) {
  for (const auto& r : records) {
    if (r.localIdentifier == id) return &r;
  }
  return nullptr;
}

}  // namespace

std::optional<StoreIdentifiers> StoreIdentifiers::Parse(std::string_view text) {
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
  // below.
  nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return std::nullopt;
  StoreIdentifiers table;
  table.leaderboards = Records(root, "leaderboards");
  table.achievements = Records(root, "achievements");
  return table;
}

const StoreIdentifiers& StoreIdentifiers::Get() {
  // Initialized once, so a failed load is logged once and leaves an empty table for the whole run,
  // with no retry.
  static const StoreIdentifiers table = [] {
    std::optional<std::string> text = engine::Resources::LoadText(kResourcePath);
    if (!text) {
      BrimbleDebug::LogError("The store-id table {0} is missing: no board or achievement reaches the store", kResourcePath);
      return StoreIdentifiers{};
    }
    std::optional<StoreIdentifiers> parsed = Parse(*text);
    if (!parsed) {
      BrimbleDebug::LogError("The store-id table {0} is not readable: no board or achievement reaches the store", kResourcePath);
      return StoreIdentifiers{};
    }
    return std::move(*parsed);
  }();
  return table;
}

const StoreIdentifiers::Record* StoreIdentifiers::FindLeaderboard(std::string_view localId) const {
  return FindIn(leaderboards, localId);
}

}  // namespace game
