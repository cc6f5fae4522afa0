/*
 * Turns a sound name in JSON into a clip from the standard sound bank, and a clip back into its
 * name, with null for no clip both ways. When reading fails, the target keeps its former clip,
 * since it is assigned only after the lookup succeeds.
 */
#include "platform/audio/AudioFieldCodecs.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/SoundBank.h"

namespace orbek {

void FieldCodec<std::shared_ptr<const AudioClip>>::read(const nlohmann::json& j,
                                                        std::shared_ptr<const AudioClip>& v,
                                                        ReferenceResolver&) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string())
    JsonValues::wrongType(kind(), j);
  const SoundBank& bank = SoundBank::standard();
  std::shared_ptr<const AudioClip> clip = bank.find(j.get_ref<const std::string&>());
  if (!clip) {
    // Joins the bank's names with commas, so the error shows which names would have been accepted.
    std::string known;
    for (const std::string& name : bank.names())
      known += (known.empty() ? "" : ", ") + name;
    throw FieldError("unknown sound " + JsonValues::describe(j) + " (" + known + ")");
  }
  v = std::move(clip);
}

nlohmann::json FieldCodec<std::shared_ptr<const AudioClip>>::write(
    const std::shared_ptr<const AudioClip>& v) {
  return v ? nlohmann::json(v->name()) : nlohmann::json(nullptr);
}

}  // namespace orbek
