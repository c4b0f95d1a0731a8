#pragma once
// Puts a label's text (and its language's font) in the current language. The label is authored
// with a text key; the key is kept in `id`, and the text is swapped in when the label is created
// and again whenever the language changes.

#include <string>

#include "engine/core/Object.h"

namespace game {

class LocalizeMe : public engine::Behaviour {
 public:
  std::string id;  // The label's text key, taken from its authored text

  // Re-applies text and font in the current language.
  void UpdateLanguage();

  void Awake() override;
};

}  // namespace game
