#pragma once
// A label on a canvas.

#include <string>
#include <vector>

#include "engine/math/TextAnchor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;                 // May hold colour tags when richText is on
  std::string font;                 // A font name; the game's default font when unknown
  float fontSize = 14.0f;           // Canvas units from the top of a line to the next
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;             // Colour tags are read, else shown as written
  bool wrap = true;                 // Breaks lines at spaces to fit the width
  float lineSpacing = 1.0f;         // Times the font size

  // Also asks the GUI fonts for the text's characters, so text set while a scene is built is
  // drawn from the first frame.
  void SetText(std::string value);
  // The words as the player reads them, without tags.
  std::string readableText() const { return richText ? StripRichText(text) : text; }
  // The text in runs of one colour (the label's colour outside tags).
  std::vector<TextRun> Runs() const;
  // The width of the widest line as drawn without wrapping, in canvas units.
  float preferredWidth() const;
};

}  // namespace engine
