#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "platform/scene/Component.h"

namespace orbek {

template <class T>
class TypeBuilder;
class Image;

// A gauge or a slider: a value held within [minValue, maxValue], shown by a fill image
// whose fill amount is the value's share of the range.
class Slider : public Component {
 public:
  enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  const char* typeName() const override { return "Slider"; }
  static void reflect(TypeBuilder<Slider>& t);

  // Any value given is held within the range (a maximum below the minimum counts as the
  // minimum). Changing the range re-clamps the value.
  float value() const { return value_; }
  void setValue(float value);  // raises onValueChanged when the value changes
  void setValueWithoutNotify(float value);
  float minValue() const { return min_; }
  void setMinValue(float min);
  float maxValue() const { return max_; }
  void setMaxValue(float max);
  // The value's share of the range, 0..1 (0 for an empty range).
  float normalizedValue() const;
  void setNormalizedValue(float share);

  Direction direction() const { return direction_; }
  void setDirection(Direction direction);
  // Not owned; its fill method and origin are set from the direction. nullptr: none.
  Image* fillImage() const { return fill_; }
  void setFillImage(Image* image);

  // Scene data sets the members directly: held within the range here.
  void onCreate() override;

  Event<float> onValueChanged;

 private:
  void assign(float value, bool notify);
  void refreshFill();

  float value_ = 0.0f;
  float min_ = 0.0f;
  float max_ = 1.0f;
  Direction direction_ = Direction::LeftToRight;
  Image* fill_ = nullptr;
};

}  // namespace orbek
