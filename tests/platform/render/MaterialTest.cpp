/*
 * Sets named floats and colours on materials and reads them back, then copies a material and
 * checks that the copy has its own id and values while still pointing at the same texture.
 */
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/render/Texture.h"

namespace orbek {
namespace {

TEST(MaterialTest, NamedPropertiesReadBackWithDefaultsForUnsetNames) {
  Material material(Color::red());
  EXPECT_EQ(material.color(), Color::red());
  EXPECT_EQ(material.getColor("_Color"), Color::red());
  EXPECT_EQ(material.getColor(Material::kOutlineColor), Color::white());
  EXPECT_EQ(material.getColor(Material::kEmissionColor), Color::black());
  EXPECT_FALSE(material.hasFloat("_Outline"));
  EXPECT_EQ(material.getFloat("_Outline"), 0.0f);

  material.setFloat("_Outline", 0.8f);
  // A second write to a name replaces the first, so 0.8 then 0.3 reads back as 0.3.
  material.setFloat("_Outline", 0.3f);
  material.setColor("_Tint", Color::blue());
  EXPECT_TRUE(material.hasFloat("_Outline"));
  EXPECT_EQ(material.getFloat("_Outline"), 0.3f);
  EXPECT_EQ(material.getColor("_Tint"), Color::blue());
  EXPECT_FALSE(material.hasColor("_Outline"));  // floats and colours are separate
}

TEST(MaterialTest, CopiesAreIndependentMaterials) {
  Texture texture(1, 1);
  Material original(Color::green(), "Street");
  original.setMainTexture(&texture);
  original.setFloat("_Outline", 1.0f);
  Material copy(original);
  copy.setFloat("_Outline", 0.0f);
  EXPECT_NE(copy.id(), original.id());
  EXPECT_EQ(copy.mainTexture(), &texture);
  EXPECT_EQ(copy.name(), "Street");
  // The copy's float was set to 0 after copying; 1.0 here shows the two do not share their values.
  EXPECT_EQ(original.getFloat("_Outline"), 1.0f);
}

}  // namespace
}  // namespace orbek
