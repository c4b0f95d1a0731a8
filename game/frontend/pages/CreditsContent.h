#pragma once
// The credits page's contents: who made the game, the libraries it is built on and the fonts it
// shows, each with its licence (as the Debian packages the game is built from state them).

#include <span>
#include <string_view>

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

struct CreditLine {
  std::string_view name;     // With its version
  std::string_view licence;
};

std::span<const CreditLine> CreditedLibraries();
std::span<const CreditLine> CreditedFonts();

// Builds the credits under `content` (a rectangle of the page): "GameCredit", "Libraries" and
// "Fonts" with a heading each and one label per line ("Libraries/<n>", "Fonts/<n>", reading
// "name - licence"). Nothing on it is selectable: answers nullptr.
engine::GameObject* BuildCreditsContent(engine::World& world, engine::Transform* content);

}  // namespace game
