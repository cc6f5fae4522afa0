#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldCodec.h"

namespace orbek {

class AudioClip;

// A clip in scene data: the name of one of the stock sounds (SoundBank::standard(), e.g.
// "GunFire", "MenuTheme"), or null for none. Written back by the clip's name.
template <>
struct FieldCodec<std::shared_ptr<const AudioClip>> {
  static std::string kind() { return "sound name"; }
  static void read(const nlohmann::json& j, std::shared_ptr<const AudioClip>& v,
                   ReferenceResolver& r);
  static nlohmann::json write(const std::shared_ptr<const AudioClip>& v);
};

}  // namespace orbek
