/*
 * Keeps a recipe under each name and turns it into a shared clip on first request. find and
 * prepareAll both go through made, which fills an entry's clip once and hands out the same clip
 * afterwards. One mutex guards the map and stays locked while a recipe runs, so a recipe must not
 * call back into the same bank.
 */
#include "platform/audio/SoundBank.h"

#include "platform/audio/StockSounds.h"

namespace orbek {

void SoundBank::add(std::string name, Recipe recipe) {
  std::lock_guard lock(mutex_);
  // The new entry starts with no clip, so the next find runs the new recipe. Holders of the old
  // clip keep it alive through their own pointers.
  entries_.insert_or_assign(std::move(name), Entry{std::move(recipe), nullptr});
}

std::shared_ptr<const AudioClip> SoundBank::made(const std::string& name, Entry& entry) {
  if (!entry.clip)
    entry.clip = std::make_shared<const AudioClip>(entry.recipe(name));
  return entry.clip;
}

std::shared_ptr<const AudioClip> SoundBank::find(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : made(found->first, found->second);
}

bool SoundBank::contains(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return entries_.contains(name);
}

std::vector<std::string> SoundBank::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> all;
  all.reserve(entries_.size());
  for (const auto& [name, entry] : entries_)
    all.push_back(name);
  return all;
}

void SoundBank::prepareAll() const {
  std::lock_guard lock(mutex_);
  for (auto& [name, entry] : entries_)
    made(name, entry);
}

namespace {

SoundBank& makeStandardBank() {
  static SoundBank bank;
  StockSounds::addTo(bank);
  return bank;
}

}  // namespace

const SoundBank& SoundBank::standard() {
  // The recipes are fixed and the clips they make never change, so nothing here needs a
  // reset between tests.
  static const SoundBank& bank = makeStandardBank();
  return bank;
}

}  // namespace orbek
