/*
 * Holds a number within a range and mirrors it onto a fill image. Value changes, range changes and
 * creation all end in assign, which clamps, stores, updates the fill and only then may raise the
 * event; a new direction or image leaves the value alone and goes straight to refreshFill.
 */
#include "platform/ui/Slider.h"

#include <algorithm>

#include "platform/scene/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace orbek {

void Slider::setValue(float value) {
  assign(value, true);
}
void Slider::setValueWithoutNotify(float value) {
  assign(value, false);
}

void Slider::setMinValue(float min) {
  min_ = min;
  assign(value_, true);
}

void Slider::setMaxValue(float max) {
  max_ = max;
  assign(value_, true);
}

float Slider::normalizedValue() const {
  const float top = std::max(min_, max_);
  // With a range of 10 to 30, a value of 15 gives 5 / 20 = 0.25; an empty or reversed range gives
  // 0 rather than a division by zero.
  return top > min_ ? (value_ - min_) / (top - min_) : 0.0f;
}

void Slider::setNormalizedValue(float share) {
  const float top = std::max(min_, max_);
  setValue(min_ + (top - min_) * share);
}

void Slider::setDirection(Direction direction) {
  direction_ = direction;
  refreshFill();
}

void Slider::setFillImage(Image* image) {
  fill_ = image;
  refreshFill();
}

void Slider::assign(float value, bool notify) {
  // std::clamp requires a low bound no greater than the high one: with min 5 and max 2, both
  // bounds become 5.
  const float clamped = std::clamp(value, min_, std::max(min_, max_));
  const bool changed = clamped != value_;
  value_ = clamped;
  // Needed even when the value stays the same, since the range may have moved: 5 fills half of
  // 0..10 but a quarter of 0..20.
  refreshFill();
  if (changed && notify)
    onValueChanged.raise(value_);
}

void Slider::refreshFill() {
  if (!fill_)
    return;
  const bool vertical =
      direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  fill_->setFillMethod(vertical ? FillMethod::Vertical : FillMethod::Horizontal);
  switch (direction_) {
    case Direction::LeftToRight:
      fill_->setFillOrigin(FillOrigin::Left);
      break;
    case Direction::RightToLeft:
      fill_->setFillOrigin(FillOrigin::Right);
      break;
    case Direction::BottomToTop:
      fill_->setFillOrigin(FillOrigin::Bottom);
      break;
    case Direction::TopToBottom:
      fill_->setFillOrigin(FillOrigin::Top);
      break;
  }
  fill_->setFillAmount(normalizedValue());
}

void Slider::reflect(TypeBuilder<Slider>& t) {
  t.field("value", &Slider::value_);
  t.field("minValue", &Slider::min_);
  t.field("maxValue", &Slider::max_);
  t.field("direction", &Slider::direction_);
  t.field("fillImage", &Slider::fill_);
  t.operation("setValue", &Slider::setValue);
}

void Slider::onCreate() {
  assign(value_, false);
}

}  // namespace orbek
