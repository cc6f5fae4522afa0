#pragma once

#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/QuadSourceComponent.h"
#include "platform/render/TextLayout.h"

namespace orbek {

template <class T>
class TypeBuilder;
class FontAtlas;

// A text standing in the world on its own (no canvas), like a text mesh: laid out in its
// node's x/y plane, read from the front (looking along the node's +z), placed around the
// node's origin by its anchor. Lines break at '\n' only.
class Text3D : public QuadSourceComponent {
 public:
  Text3D();
  ~Text3D() override;

  const char* typeName() const override { return "Text3D"; }
  static void reflect(TypeBuilder<Text3D>& t);

  const std::string& text() const { return text_; }
  void setText(const std::string& text);
  // The ascender-to-descender height of a line, in world units before the node's scale.
  float characterSize() const { return characterSize_; }
  void setCharacterSize(float size);
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);
  // Where the block sits around the origin (UpperLeft: the origin is its top-left corner).
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor anchor);
  // How lines of different widths line up.
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment alignment);

  const Color& color() const { return color_; }
  void setColor(const Color& color) { color_ = color; }

  const std::shared_ptr<FontAtlas>& font() const;
  void setFont(std::shared_ptr<FontAtlas> font);

  // Draw state of its quads (texture from the font).
  QuadState& drawState() { return state_; }

  const TextLayout& layout();

  void submitQuads(QuadBatch& batch, const QuadView& view) override;

 private:
  TextLayoutSettings layoutSettings() const;

  // Plain members, so that scene data sets them (a new text lays itself out at first use).
  std::string text_;
  float characterSize_ = 0.1f;
  float lineSpacing_ = 1.0f;
  TextAnchor anchor_ = TextAnchor::UpperLeft;
  TextAlignment alignment_ = TextAlignment::Left;
  mutable std::shared_ptr<FontAtlas> font_;
  TextLayout layout_;
  bool dirty_ = true;
  Color color_ = Color::white();
  QuadState state_;
};

}  // namespace orbek
