/*
 * Binds a sprite's texture pointer and its two texture-coordinate corners to named scene-data
 * fields.
 */
#include "platform/render/Sprite.h"

#include "platform/render/RenderFieldCodecs.h"
#include "platform/scene/TypeBuilder.h"

namespace orbek {

void Sprite::reflect(TypeBuilder<Sprite>& t) {
  t.field("texture", &Sprite::texture);
  t.field("uvMin", &Sprite::uvMin);
  t.field("uvMax", &Sprite::uvMax);
}

}  // namespace orbek
