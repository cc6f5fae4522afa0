#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace orbek {

// Named clips, each made from its recipe the first time it is asked for and kept from then
// on, so scene data can name sounds and start-up pays only for the sounds in use (or for all,
// through prepareAll). Safe to use from several threads.
class SoundBank {
 public:
  using Recipe = std::function<AudioClip(const std::string& name)>;

  SoundBank() = default;
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  // Replaces an earlier recipe of that name (and the clip it made).
  void add(std::string name, Recipe recipe);

  // The clip, made now if this is the first time; nullptr for a name the bank does not know.
  std::shared_ptr<const AudioClip> find(const std::string& name) const;
  bool contains(const std::string& name) const;
  // Sorted.
  std::vector<std::string> names() const;
  // Makes every clip not made yet (at start-up, so that nothing is made in the middle of play).
  void prepareAll() const;

  // The engine's stock sounds (see StockSounds), one bank for the whole process.
  static const SoundBank& standard();

 private:
  struct Entry {
    Recipe recipe;
    std::shared_ptr<const AudioClip> clip;
  };
  static std::shared_ptr<const AudioClip> made(const std::string& name, Entry& entry);

  mutable std::mutex mutex_;
  mutable std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace orbek
