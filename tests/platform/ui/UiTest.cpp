// UI graphics on a world-space canvas, checked through the quads they submit (no device).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render/FontAtlas.h"
#include "platform/render/Text3D.h"
#include "platform/render/Texture.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace orbek {
namespace {

// Twice the signed area of the triangles of a batch's quads, in the x/y plane.
float filledArea(const QuadBatch& batch) {
  // Adds up plain areas without a sign: each quad is split into the triangles 0-1-2 and 0-2-3, and
  // each adds half the length of its cross product. A 100 by 60 quad gives 3000 + 3000 = 6000. The
  // winding does not matter, and quads that overlap are counted twice.
  float area = 0.0f;
  for (size_t i = 0; i < batch.size(); ++i) {
    const auto& c = batch.corners(i);
    for (int t : {1, 2}) {
      const glm::vec3 a = c[t].position - c[0].position;
      const glm::vec3 b = c[t + 1].position - c[0].position;
      area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
  }
  return area;
}

// Holds one canvas at the origin without any scale, so that canvas units equal world units and
// corner positions can be compared directly.
class UiTest : public ::testing::Test {
 protected:
  SceneObject& child(SceneObject& parent, const std::string& name) {
    SceneObject& object = engine.createObject(name);
    object.node().setParent(&parent.node(), false);
    return object;
  }
  // The quads a canvas submits, in drawing order for a viewer in front of it.
  QuadBatch draw(Canvas& canvas) {
    QuadBatch batch;
    canvas.submitQuads(batch, QuadView{});
    // The viewer stands on the -z side, which is the front of the canvas. Sorting fills
    // drawOrder(), while corners(i) and state(i) are looked up by quad index.
    batch.sortForView({0, 0, -10});
    return batch;
  }
  Engine engine;
  SceneObject& root = engine.createObject("Canvas");
  Canvas& canvas = *root.addComponent<Canvas>();
};

TEST_F(UiTest, CanvasDrawsEnabledGraphicsInHierarchyOrderWithGroupOpacity) {
  // A panel with a label on it and a hidden badge; the label lies farther from the viewer
  // than the panel but must still be drawn over it.
  SceneObject& panelObject = child(root, "Panel");
  Image& panel = *panelObject.addComponent<Image>();
  panel.setColor({1, 0, 0, 0.8f});
  CanvasGroup& group = *panelObject.addComponent<CanvasGroup>();
  group.setAlpha(0.5f);
  SceneObject& labelObject = child(panelObject, "Label");
  labelObject.node().setLocalPosition({0, 0, 5});
  Image& label = *labelObject.addComponent<Image>();
  SceneObject& badgeObject = child(panelObject, "Badge");
  badgeObject.addComponent<Image>()->setEnabled(false);
  SceneObject& hidden = child(root, "Hidden");
  hidden.addComponent<Image>();
  hidden.setActive(false);

  QuadBatch batch = draw(canvas);
  // Four images exist, but the badge is disabled and the hidden object is inactive, so two quads
  // remain.
  ASSERT_EQ(batch.drawOrder().size(), 2u);
  // The group's opacity multiplies the image's own: 0.8 * 0.5 = 0.4.
  EXPECT_EQ(batch.corners(batch.drawOrder()[0])[0].color, (Color{1, 0, 0, 0.4f}));
  // The label has no group of its own yet and takes the 0.5 of its parent's group. White is its
  // default colour.
  EXPECT_EQ(batch.corners(batch.drawOrder()[1])[0].color, (Color{1, 1, 1, 0.5f}));
  EXPECT_TRUE(batch.state(0).depthTest);

  // Groups multiply; a transparent group hides everything below it.
  labelObject.addComponent<CanvasGroup>()->setAlpha(0.5f);
  // 0.5 from the panel's group times 0.5 from its own.
  EXPECT_FLOAT_EQ(CanvasGroup::alphaAt(label.node()), 0.25f);
  // Opacity is held at 0 or above. At 0 the quads are left out altogether rather than submitted as
  // invisible ones.
  group.setAlpha(-1.0f);
  EXPECT_EQ(group.alpha(), 0.0f);
  EXPECT_EQ(draw(canvas).size(), 0u);
  group.setEnabled(false);  // a disabled group has no effect
  // The label's own group still halves its opacity, but that leaves it visible, so both quads are
  // back.
  EXPECT_EQ(draw(canvas).size(), 2u);

  canvas.setRenderMode(CanvasRenderMode::Overlay);
  EXPECT_FALSE(draw(canvas).state(0).depthTest);
}

// Each canvas submits only the graphics for which it is the nearest canvas above. Otherwise "Part"
// would be drawn twice.
TEST_F(UiTest, ANestedCanvasDrawsItsOwnPart) {
  child(root, "Own").addComponent<Image>();
  SceneObject& inner = child(root, "Inner");
  Canvas& innerCanvas = *inner.addComponent<Canvas>();
  child(inner, "Part").addComponent<Image>();
  EXPECT_EQ(draw(canvas).size(), 1u);
  EXPECT_EQ(draw(innerCanvas).size(), 1u);
}

TEST_F(UiTest, BandFillsCutPositionsAndTextureCoordinatesAlike) {
  Image& image = *child(root, "Bar").addComponent<Image>();
  image.setSize({200, 20});  // centred: x from -100 to 100, y from -10 to 10
  struct Case {
    FillMethod method;
    FillOrigin origin;
    float amount;
    // Corners 0 and 2 of the quad, its lower left and upper right, with their texture coordinates.
    glm::vec2 min, max, uvMin, uvMax;
  };
  // A quarter of 200 is 50, so a fill from the right covers x from 50 to 100 and u from 0.75 to 1:
  // the picture is cut off, not squeezed. Without a fill method the amount has no effect, and the
  // amount 7 counts as 1.
  const Case cases[] = {
      {FillMethod::None, FillOrigin::Left, 0.3f, {-100, -10}, {100, 10}, {0, 0}, {1, 1}},
      {FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-100, -10}, {-50, 10}, {0, 0}, {0.25f, 1}},
      {FillMethod::Horizontal, FillOrigin::Right, 0.25f, {50, -10}, {100, 10}, {0.75f, 0}, {1, 1}},
      {FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {-100, -10}, {100, 0}, {0, 0}, {1, 0.5f}},
      {FillMethod::Vertical, FillOrigin::Top, 0.5f, {-100, 0}, {100, 10}, {0, 0.5f}, {1, 1}},
      {FillMethod::Horizontal, FillOrigin::Left, 7.0f, {-100, -10}, {100, 10}, {0, 0}, {1, 1}},
  };
  for (const Case& c : cases) {
    // The image is shared by all cases, so each one sets method, origin and amount anew.
    image.setFillMethod(c.method);
    image.setFillOrigin(c.origin);
    image.setFillAmount(c.amount);
    const QuadBatch batch = draw(canvas);
    ASSERT_EQ(batch.size(), 1u);
    const auto& q = batch.corners(0);
    EXPECT_EQ(glm::vec2(q[0].position), c.min) << static_cast<int>(c.method) << " " << c.amount;
    EXPECT_EQ(glm::vec2(q[2].position), c.max);
    EXPECT_EQ(q[0].uv, c.uvMin);
    EXPECT_EQ(q[2].uv, c.uvMax);
  }
  // Held at 0, and an empty fill submits no quad at all rather than one of zero width.
  image.setFillAmount(-0.5f);
  EXPECT_EQ(image.fillAmount(), 0.0f);
  EXPECT_EQ(draw(canvas).size(), 0u);
}

TEST_F(UiTest, RadialFillCoversItsShareSweepingClockwiseFromTheOrigin) {
  Image& ring = *child(root, "Ring").addComponent<Image>();
  ring.setSize({100, 60});
  ring.setFillMethod(FillMethod::Radial360);
  ring.setFillOrigin(FillOrigin::Bottom);
  // The share is one of the full turn; at each eighth (the corners and the edges' middles)
  // that is also the share of the area.
  for (float amount : {0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.875f, 1.0f}) {
    // An amount of 0.375, for example, must cover 0.375 * 6000 = 2250 square units.
    ring.setFillAmount(amount);
    EXPECT_NEAR(filledArea(draw(canvas)), amount * 100 * 60, 1e-2f) << amount;
  }
  // A quarter from the bottom, clockwise as seen from the front (+z away from the viewer):
  // the lower left quarter.
  ring.setFillAmount(0.25f);
  // Two points that mirror each other across the vertical axis. Only the left one lies in the
  // filled quarter, so a sweep in the wrong direction fails for both.
  for (const glm::vec3& p : {glm::vec3(-20, -10, 0), glm::vec3(20, -10, 0)}) {
    const QuadBatch batch = draw(canvas);
    bool covered = false;
    for (size_t i = 0; i < batch.size(); ++i) {
      const auto& c = batch.corners(i);
      const glm::vec3 a = c[0].position, b = c[1].position, d = c[2].position;
      // The sign tells on which side of the line from u to v the point lies; 0 means on the line.
      const auto side = [&](glm::vec3 u, glm::vec3 v) {
        return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
      };
      const float s1 = side(a, b), s2 = side(b, d), s3 = side(d, a);
      // The point is inside when it lies on the same side of all three edges. Accepting either
      // sign makes the test independent of the winding.
      covered = covered || (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
    EXPECT_EQ(covered, p.x < 0) << p.x;
  }
}

TEST_F(UiTest, TextDrawsOneQuadPerVisibleGlyphFromTheFontAtlas) {
  SceneObject& labelObject = child(root, "Label");
  Text& label = *labelObject.addComponent<Text>();
  label.setSize({400, 100});
  label.setColor({0, 1, 0, 1});
  label.setText("AB C\nD");
  QuadBatch batch = draw(canvas);
  // A, B, C and D. The blank and the line break move the pen but leave no quad.
  ASSERT_EQ(batch.size(), 4u);
  EXPECT_EQ(batch.state(0).texture, &label.font()->texture());
  // All glyphs share one texture and state, so the whole text goes out as a single run.
  EXPECT_EQ(batch.runs().size(), 1u);
  // Upper-left by default: the first line starts at the left edge near the top, the second
  // below it.
  EXPECT_NEAR(batch.corners(0)[0].position.x, -200.0f, 3.0f);
  // The box is 100 high and centred, so its top edge is at 50 and the first line has to reach
  // close to it.
  EXPECT_GT(batch.corners(0)[2].position.y, 30.0f);
  // The quad with index 3 is the D: its top has to lie below the bottom of the A.
  EXPECT_LT(batch.corners(3)[2].position.y, batch.corners(0)[0].position.y);
  label.setText("");
  EXPECT_EQ(draw(canvas).size(), 0u);
}

TEST(TextLayoutTest, AlignsWrapsAndMeasuresLines) {
  const auto font = FontAtlas::defaultFont();
  const float size = 20.0f;
  // Two letters side by side are as wide as two single ones plus the kerning between them, which
  // is given in the atlas's pixels and so scaled by size / pixelHeight().
  const float wide = font->measureWidth("WW", size);
  EXPECT_NEAR(
      wide,
      2 * font->measureWidth("W", size) + font->kerning('W', 'W') * size / font->pixelHeight(),
      1e-3f);
  // The blanks before the line break do not count, and the shorter second line does not add to the
  // width.
  EXPECT_FLOAT_EQ(font->measureWidth("WW  \nW", size), wide);  // widest line, blanks dropped

  struct Case {
    TextAnchor anchor;
    bool wrap;
    float rectWidth;
    size_t lines;
    float blockLeft;  // relative to the rectangle's left edge; < 0: centred, checked below
  };
  TextLayout layout;
  TextLayoutSettings settings;
  settings.fontSize = size;
  const char* text = "WW WW WW";
  const float full = font->measureWidth(text, size);
  // At 1.5 times the width of "WW" one word fits on a line but two do not, which makes 3 lines. At
  // 0.6 times only a single W fits, so each word breaks in two and gives 6. Without wrapping the
  // text stays on one line however narrow the rectangle is.
  const Case cases[] = {
      {TextAnchor::UpperLeft, false, 50.0f, 1, 0.0f},
      {TextAnchor::UpperRight, false, 300.0f, 1, 300.0f - full},
      {TextAnchor::UpperLeft, true, wide * 1.5f, 3, 0.0f},  // one word a line
      {TextAnchor::UpperLeft, true, wide * 0.6f, 6, 0.0f},  // words broken inside
  };
  for (const Case& c : cases) {
    settings.anchor = c.anchor;
    settings.alignment = alignmentOf(c.anchor);
    settings.wrap = c.wrap;
    layout.build(*font, text, settings, {0, 0}, {c.rectWidth, 100});
    EXPECT_EQ(layout.lines().size(), c.lines) << c.rectWidth;
    EXPECT_NEAR(layout.blockMin().x, c.blockLeft, 1e-3f) << c.rectWidth;
    // All the anchors above are upper ones, so the block touches the top edge at 100.
    EXPECT_NEAR(layout.blockMax().y, 100.0f, 1e-3f);
  }
  // The alignment is still that of the last case. It makes no difference here, because a single
  // line is as wide as its block and the anchor alone centres it.
  settings.anchor = TextAnchor::MiddleCenter;
  settings.wrap = false;
  layout.build(*font, "WW", settings, {-50, -50}, {50, 50});
  // A block centred on 0 has edges of opposite sign, so they add up to nothing.
  EXPECT_NEAR(layout.blockMin().x + layout.blockMax().x, 0.0f, 1e-3f);
  EXPECT_NEAR(layout.blockMin().y + layout.blockMax().y, 0.0f, 1e-3f);
}

TEST(TextLayoutTest, MalformedOrUnbakedCharactersBecomeTheReplacementGlyph) {
  std::vector<char32_t> points;
  // C3 A9 is a valid pair for U+00E9. FF can never start a character, and E2 82 is a three-byte
  // sequence cut short. Each of these three bad bytes gives a replacement of its own, so decoding
  // neither stops nor swallows input.
  FontAtlas::decodeUtf8("a\xC3\xA9\xFF\xE2\x82", points);
  EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'\u00E9', 0xFFFD, 0xFFFD, 0xFFFD}));
  const auto font = FontAtlas::defaultFont();
  EXPECT_TRUE(font->hasGlyph(U'\u00E9'));
  EXPECT_FALSE(font->hasGlyph(U'\u4E2D'));
  // Compares addresses: a lookup for a character outside the atlas returns the fallback glyph
  // itself. That glyph is visible, so a missing character shows up in the text instead of
  // vanishing.
  EXPECT_EQ(&font->glyph(U'\u4E2D'), &font->fallbackGlyph());
  EXPECT_TRUE(font->fallbackGlyph().visible);
}

TEST_F(UiTest, Text3DStandsInItsNodesPlaneAroundItsAnchor) {
  SceneObject& sign = engine.createObject("FPS");
  sign.node().setPosition({0, 2, 10});
  Text3D& text = *sign.addComponent<Text3D>();
  text.setCharacterSize(0.5f);
  text.setAnchor(TextAnchor::MiddleCenter);
  text.setText("FPS: 0");
  QuadBatch batch;
  text.submitQuads(batch, QuadView{});
  ASSERT_EQ(batch.size(), 5u);  // the blank leaves no quad
  // Starts inside out, so that the first vertex sets both bounds.
  glm::vec3 low(1e9f), high(-1e9f);
  for (size_t i = 0; i < batch.size(); ++i)
    for (const QuadVertex& v : batch.corners(i)) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
    }
  // The tolerance leaves room for the blank margins beside the outer glyphs, which the quads do
  // not cover.
  EXPECT_NEAR((low.x + high.x) * 0.5f, 0.0f, 0.05f);
  EXPECT_NEAR(low.z, 10.0f, 1e-5f);
  EXPECT_NEAR(high.z, 10.0f, 1e-5f);
  // The character size bounds the height of a line in world units, and the two checks below make
  // sure that the text straddles its node's height of 2.
  EXPECT_LT(high.y - low.y, 0.5f);
  EXPECT_GT(high.y, 2.0f);
  EXPECT_LT(low.y, 2.0f);
}

TEST_F(UiTest, SliderHoldsItsValueInRangeAndDrivesItsFill) {
  Slider& slider = *root.addComponent<Slider>();
  Image& fill = *child(root, "Fill").addComponent<Image>();
  slider.setFillImage(&fill);
  std::vector<float> raised;
  slider.onValueChanged.subscribe([&](float v) { raised.push_back(v); });
  // The value stays at 0 under the new maximum, so this raises no event, as the list of raised
  // values below confirms.
  slider.setMaxValue(200.0f);
  struct Case {
    float given, held, share;
  };
  // Given value, held value and share of the range: 50 of 200 is 0.25, 250 is held at 200, and -3
  // at 0. The last case repeats the one before it to show that nothing is raised a second time.
  const Case cases[] = {{50, 50, 0.25f}, {250, 200, 1.0f}, {-3, 0, 0.0f}, {-3, 0, 0.0f}};
  for (const Case& c : cases) {
    slider.setValue(c.given);
    EXPECT_EQ(slider.value(), c.held);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), c.share);
    EXPECT_FLOAT_EQ(fill.fillAmount(), c.share);
  }
  EXPECT_EQ(raised, (std::vector<float>{50, 200, 0}));  // no event for an unchanged value
  // The slider itself set up the fill image for its default direction; the test never did.
  EXPECT_EQ(fill.fillMethod(), FillMethod::Horizontal);
  EXPECT_EQ(fill.fillOrigin(), FillOrigin::Left);

  slider.setValue(150);
  slider.setMaxValue(100);  // a smaller range holds the value too
  EXPECT_EQ(slider.value(), 100);
  slider.setMaxValue(-5);  // a maximum below the minimum counts as the minimum
  EXPECT_EQ(slider.value(), 0);
  // Minimum and maximum are both 0 now. The share of such an empty range is 0 and not the result
  // of a division by zero.
  EXPECT_EQ(slider.normalizedValue(), 0.0f);
  // A new direction is passed on to the fill image at once, without a new value.
  slider.setDirection(Slider::Direction::TopToBottom);
  EXPECT_EQ(fill.fillMethod(), FillMethod::Vertical);
  EXPECT_EQ(fill.fillOrigin(), FillOrigin::Top);
}

TEST_F(UiTest, ToggleAndButtonReactOnlyWhenInteractable) {
  SceneObject& box = child(root, "Consent");
  Toggle& toggle = *box.addComponent<Toggle>();
  Image& check = *child(box, "Check").addComponent<Image>();
  toggle.setCheckmark(&check);
  // Attaching the checkmark already brings it in line with the toggle, which starts off.
  EXPECT_FALSE(check.enabled());
  int toggled = 0;
  toggle.onValueChanged.subscribe([&](bool) { ++toggled; });
  // Returns whether the toggle acted, which is how the refused call further down is told apart.
  EXPECT_TRUE(toggle.toggle());
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(check.enabled());
  // Already on, so no event is raised and the count stays at 1.
  toggle.setIsOn(true);
  EXPECT_EQ(toggled, 1);

  SceneObject& buttonObject = child(root, "Start");
  Button& button = *buttonObject.addComponent<Button>();
  Image& face = *buttonObject.addComponent<Image>();
  button.setTargetGraphic(&face);
  int clicks = 0;
  button.onClick.subscribe([&] { ++clicks; });
  EXPECT_TRUE(button.click());
  button.setHighlighted(true);
  EXPECT_EQ(face.tint(), button.highlightedColor());

  // A group that is not interactable locks everything below it; so does the own flag.
  CanvasGroup& lock = *root.addComponent<CanvasGroup>();
  lock.setInteractable(false);
  EXPECT_FALSE(button.click());
  EXPECT_FALSE(toggle.toggle());
  // Unlocked again first, so that the next refusal can only come from the button's own flag.
  lock.setInteractable(true);
  button.setInteractable(false);
  EXPECT_FALSE(button.click());
  EXPECT_EQ(face.tint(), button.disabledColor());
  // Now the flag allows clicks but the component is off, which is enough to refuse one.
  button.setEnabled(false);
  button.setInteractable(true);
  EXPECT_FALSE(button.click());
  // Only the first click went through; none of the refused ones reached the subscriber.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(toggle.isOn());
}

TEST_F(UiTest, RectanglesAreHitByRaysWithinTheirBoundsOnly) {
  SceneObject& object = child(root, "Target");
  // The rectangle of 100 by 50 units becomes 1 m by 0.5 m in the world.
  root.node().setLocalScale(glm::vec3(0.01f));
  root.node().setPosition({0, 0, 5});
  UIRect& rect = *object.addComponent<UIRect>();
  rect.setSize({100, 50});
  // Puts the node at the lower left corner, so the rectangle reaches from there to the right and
  // up only.
  rect.setPivot({0, 0});
  glm::vec2 hit;
  // The distance is in world units, while the hit point is in the rectangle's own: 0.2 m / 0.01 =
  // 20 and 0.1 m / 0.01 = 10.
  const auto distance = rect.raycast({{0.2f, 0.1f, 0}, {0, 0, 1}}, &hit);
  ASSERT_TRUE(distance.has_value());
  EXPECT_NEAR(*distance, 5.0f, 1e-4f);
  EXPECT_NEAR(hit.x, 20.0f, 1e-3f);
  EXPECT_NEAR(hit.y, 10.0f, 1e-3f);
  EXPECT_FALSE(rect.raycast({{-0.2f, 0.1f, 0}, {0, 0, 1}}).has_value());  // beside it
  EXPECT_FALSE(rect.raycast({{0.2f, 0.1f, 0}, {0, 0, -1}}).has_value());  // behind the ray
  EXPECT_FALSE(rect.raycast({{0.2f, 0.1f, 0}, {1, 0, 0}}).has_value());   // parallel
  // Corner 2 is the upper right one, at 100 * 0.01 = 1 m from the node.
  EXPECT_NEAR(rect.worldCorners()[2].x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace orbek
