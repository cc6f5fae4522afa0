#include "services/ServicesComponents.h"

#include "platform/render/Text3D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EnumRegistry.h"
#include "platform/scene/TypeBuilder.h"
#include "services/GiveFps.h"
#include "services/HiResScreenShots.h"
#include "services/TranslarerImage.h"
#include "services/TranslarerText.h"

namespace orbek {

void GiveFps::reflect(TypeBuilder<GiveFps>& t) {
  t.field("textOut", &GiveFps::textOut);
  t.field("outText", &GiveFps::outText).required();
}

void HiResScreenShots::reflect(TypeBuilder<HiResScreenShots>& t) {
  t.field("resWidth", &HiResScreenShots::resWidth);
  t.field("resHeight", &HiResScreenShots::resHeight);
  t.field("mode", &HiResScreenShots::mode);
  t.field("path", &HiResScreenShots::path);
  t.operation("TakeHiResShot", &HiResScreenShots::TakeHiResShot);
}

void TranslarerText::reflect(TypeBuilder<TranslarerText>& t) {
  t.field("AltText_Sensor", &TranslarerText::AltText_Sensor);
  t.field("AltText_Card", &TranslarerText::AltText_Card);
}

void TranslarerImage::reflect(TypeBuilder<TranslarerImage>& t) {
  t.field("AltObject", &TranslarerImage::AltObject).required();
  t.field("localPos_Alt", &TranslarerImage::localPos_Alt);
}

void registerServicesComponents() {
  EnumRegistry::add<HiResScreenShots::TextureFormat>(
      "TextureFormat", {{"ARGB32", HiResScreenShots::TextureFormat::ARGB32}});
  ComponentRegistry::add<GiveFps>("GiveFps");
  ComponentRegistry::add<HiResScreenShots>("HiResScreenShots");
  ComponentRegistry::add<TranslarerText>("TranslarerText");
  ComponentRegistry::add<TranslarerImage>("TranslarerImage");
}

}  // namespace orbek
