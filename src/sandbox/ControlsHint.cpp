#include "sandbox/ControlsHint.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Text.h"

namespace orbek {
namespace {

std::string& hint() {
  static std::string text = ControlsHint::kDefaultText;
  return text;
}

// The block is not laid out exactly in proportion to the font size; fitting leaves this much
// room so that a fitted text fits again (and keeps its size) when it is laid out anew.
constexpr float kFitSlack = 0.98f;

// Shrinks the font so the laid-out block fits the text's rectangle (never enlarges it).
void fitToRectangle(Text& text) {
  const glm::vec2 block = text.layout().size();
  if (block.x <= 0.0f || block.y <= 0.0f)
    return;
  const float scale = std::min(text.width() / block.x, text.height() / block.y);
  if (scale < 1.0f)
    text.setFontSize(text.fontSize() * scale * kFitSlack);
}

}  // namespace

void ControlsHint::resetClassState() {
  hint() = kDefaultText;
}

void ControlsHint::reflect(TypeBuilder<ControlsHint>& t) {
  t.disallowMultiple();
}

void ControlsHint::setHintText(std::string text) {
  hint() = std::move(text);
}

const std::string& ControlsHint::hintText() {
  return hint();
}

void ControlsHint::onEnable() {
  Text* text = object().getComponent<Text>();
  if (!text) {
    log::error("ControlsHint on '" + object().path() + "' has no Text to fill");
    return;
  }
  text->setText(hint());
  fitToRectangle(*text);
}

}  // namespace orbek
