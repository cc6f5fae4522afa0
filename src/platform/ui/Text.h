#pragma once

#include <memory>
#include <string>

#include "platform/render/TextLayout.h"
#include "platform/ui/Graphic.h"

namespace orbek {

template <class T>
class TypeBuilder;
class FontAtlas;

// A text on a canvas, laid out within its rectangle: lines break at '\n' and, with
// wrapping, at the rectangle's width; the block is placed and its lines aligned by the
// alignment anchor. Text that does not fit runs over the rectangle (nothing is cut).
class Text : public Graphic {
 public:
  Text();
  ~Text() override;

  const char* typeName() const override { return "Text"; }
  static void reflect(TypeBuilder<Text>& t);

  const std::string& text() const { return text_; }
  void setText(std::string text);

  // The ascender-to-descender height of a line, in canvas units.
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor anchor);
  bool wrap() const { return wrap_; }
  void setWrap(bool wrap);

  // The font (the game's DejaVu Sans unless set).
  const std::shared_ptr<FontAtlas>& font() const;
  void setFont(std::shared_ptr<FontAtlas> font);

  // The layout for the current text, font and rectangle (rebuilt only after a change).
  const TextLayout& layout();
  // Width of the widest line without wrapping.
  float preferredWidth();

  void addQuads(QuadBatch& batch, const GraphicDrawContext& context) override;

 private:
  TextLayoutSettings layoutSettings() const;

  // Plain members, so that scene data sets them (a new text lays itself out at first use).
  std::string text_;
  float fontSize_ = 14.0f;
  float lineSpacing_ = 1.0f;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool wrap_ = false;
  mutable std::shared_ptr<FontAtlas> font_;
  TextLayout layout_;
  bool dirty_ = true;
  glm::vec2 laidMin_{0.0f};
  glm::vec2 laidMax_{0.0f};
};

}  // namespace orbek
