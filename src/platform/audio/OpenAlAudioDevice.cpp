/*
 * Plays clips on OpenAL sources and keeps the process's single context for as long as the device
 * lives. Both opening paths gather the device and context in a Handles object and end in
 * finishOpening, which makes the context current and claims the process-wide flag. start() then
 * finds or uploads the clip's buffer, picks an idle source, sets it up and plays it. The handle it
 * returns is an index into sources_, which the other per-sound calls check and use. Buffers and
 * sources need the context, so teardown releases them before Handles.
 */
#include "platform/audio/OpenAlAudioDevice.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>

namespace orbek {
namespace {

// OpenAL's current context belongs to the whole process; this guards it. It tracks a live
// resource, not game state, so it is not reset between tests (every device closes before its
// test ends).
bool deviceHeld = false;

// The whole mix's level: 3 dB of headroom, so that the ride's loudest moments (music, hum,
// sirens, rotors and a blast at once, the near ear raised by the HRTF) stay under full scale
// without the limiter having to squeeze them.
constexpr float kMixGain = 0.7f;

// The game's world is left-handed (z ahead), OpenAL's right-handed (-z ahead): z flips.
void alVector(ALuint source, ALenum what, const glm::vec3& v) {
  alSource3f(source, what, v.x, v.y, -v.z);
}

// A null result becomes an empty string, since building a std::string from a null pointer is
// undefined.
std::string alcText(ALCdevice* device, ALCenum what) {
  const ALCchar* text = alcGetString(device, what);
  return text ? text : "";
}

}  // namespace

// Owns the device and context from the moment each exists, so an early return while opening
// releases whatever was made so far. A context belongs to its device, so it is detached and
// destroyed before the device is closed.
struct OpenAlAudioDevice::Handles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;

  ~Handles() {
    if (context) {
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device)
      alcCloseDevice(device);
  }
};

// One uploaded clip. The weak pointer lets the cache notice that a clip has gone without keeping
// it alive; name 0 means no OpenAL buffer was generated.
struct OpenAlAudioDevice::Buffer {
  std::weak_ptr<const AudioClip> clip;
  ALuint name = 0;

  ~Buffer() {
    if (name)
      alDeleteBuffers(1, &name);
  }
};

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openOutput(std::string& whyNot) {
  if (deviceHeld) {
    whyNot = "the sound output is already in use";
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  handles->device = alcOpenDevice(nullptr);
  if (!handles->device) {
    whyNot = "no OpenAL output device";
    return nullptr;
  }
  // Pairs of attribute and value, ended by 0. HRTF is only a request here; the constructor reads
  // back whether it was granted.
  const ALCint attributes[] = {ALC_HRTF_SOFT, ALC_TRUE, ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  handles->context = alcCreateContext(handles->device, attributes);
  // The context may still be null; finishOpening checks it for both opening paths.
  return finishOpening(std::move(handles), false, whyNot);
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::openLoopback(std::string& whyNot,
                                                                   const LoopbackOptions& options) {
  const int frequency = options.frequency;
  if (deviceHeld) {
    whyNot = "the sound output is already in use";
    return nullptr;
  }
  auto handles = std::make_unique<Handles>();
  handles->device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!handles->device) {
    whyNot = "OpenAL has no loopback device";
    return nullptr;
  }
  if (!alcIsRenderFormatSupportedSOFT(handles->device, frequency, ALC_STEREO_SOFT,
                                      ALC_FLOAT_SOFT)) {
    whyNot = "the loopback device cannot render float stereo at " + std::to_string(frequency);
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               frequency,
                               ALC_HRTF_SOFT,
                               options.hrtf ? ALC_TRUE : ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT,
                               options.limiter ? ALC_TRUE : ALC_FALSE,
                               0};
  handles->context = alcCreateContext(handles->device, attributes);
  return finishOpening(std::move(handles), true, whyNot);
}

// Takes over the handles: on failure they are destroyed on return, closing the device. The flag is
// set only on success, so a failed attempt does not block the next one.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::finishOpening(
    std::unique_ptr<Handles> handles, bool loopback, std::string& whyNot) {
  if (!handles->context || !alcMakeContextCurrent(handles->context)) {
    whyNot = "OpenAL could not make a context on " + alcText(handles->device, ALC_DEVICE_SPECIFIER);
    return nullptr;
  }
  // Loudness over distance is worked out by the audio system; OpenAL only places.
  alDistanceModel(AL_NONE);
  // Set on the listener, so it scales every source: one at gain 1.0 comes out at 0.7, about -3.1
  // dB.
  alListenerf(AL_GAIN, kMixGain);
  deviceHeld = true;
  return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(std::move(handles), loopback));
}

OpenAlAudioDevice::OpenAlAudioDevice(std::unique_ptr<Handles> handles, bool loopback)
    : handles_(std::move(handles)), loopback_(loopback) {
  ALCint value = 0;
  alcGetIntegerv(handles_->device, ALC_FREQUENCY, 1, &value);
  // The output may run at another rate than the default; kFrequency stays when the query yields
  // nothing.
  if (value > 0)
    frequency_ = value;
  // The full name ("No Output", the card's own) where the library gives it, else its name.
  deviceName_ = alcText(handles_->device, ALC_ALL_DEVICES_SPECIFIER);
  if (deviceName_.empty())
    deviceName_ = alcText(handles_->device, ALC_DEVICE_SPECIFIER);
  ALCint hrtfOn = ALC_FALSE;
  alcGetIntegerv(handles_->device, ALC_HRTF_SOFT, 1, &hrtfOn);
  if (hrtfOn)
    hrtfName_ = alcText(handles_->device, ALC_HRTF_SPECIFIER_SOFT);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
  // OpenAL refuses to delete a buffer still attached to a source, so the sources are stopped,
  // detached and deleted before the buffers. The context has to stay current until both are gone,
  // and the flag is cleared last.
  for (ALuint source : sources_) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
  }
  if (!sources_.empty())
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  buffers_.clear();
  handles_.reset();
  deviceHeld = false;
}

void OpenAlAudioDevice::render(std::span<float> stereo) {
  // OpenAL counts frames, not floats: a span of 1024 floats asks for 512 frames.
  if (loopback_ && stereo.size() >= 2)
    alcRenderSamplesSOFT(handles_->device, stereo.data(), static_cast<ALCsizei>(stereo.size() / 2));
}

// Only a range check: a handle stays in range after its sound ends, and may by then refer to a
// later sound on the same source.
bool OpenAlAudioDevice::valid(int handle) const {
  return handle >= 0 && handle < static_cast<int>(sources_.size());
}

// A paused source counts as busy, so a suspended sound cannot lose its source to a new one.
bool OpenAlAudioDevice::busy(ALuint source) const {
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

int OpenAlAudioDevice::soundingCount() const {
  return static_cast<int>(
      std::count_if(sources_.begin(), sources_.end(), [this](ALuint s) { return busy(s); }));
}

// Idle sources are left out, so with handles 0 and 2 busy the result has two entries. The mix gain
// is not included, as it sits on the listener.
std::vector<float> OpenAlAudioDevice::soundingGains() const {
  std::vector<float> gains;
  for (ALuint source : sources_)
    if (busy(source)) {
      ALfloat gain = 0.0f;
      alGetSourcef(source, AL_GAIN, &gain);
      gains.push_back(gain);
    }
  return gains;
}

void OpenAlAudioDevice::dropBuffersOfFreedClips() {
  std::erase_if(buffers_, [](const auto& entry) { return entry.second->clip.expired(); });
}

ALuint OpenAlAudioDevice::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // Keyed by clip id, so playing a clip again uploads nothing. Freed clips are swept only on a
  // miss, just before a new upload.
  if (auto found = buffers_.find(clip->id()); found != buffers_.end())
    return found->second->name;
  const auto bytes = clip->bytes();
  if (bytes.empty())
    return 0;
  dropBuffersOfFreedClips();
  const bool mono = clip->channels() == 1;
  const ALenum format = clip->format() == SampleFormat::Int16
                            ? (mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16)
                            : (mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32);
  auto made = std::make_unique<Buffer>();
  made->clip = clip;
  // Clears any older error, so the check below reports only on these two calls. If it fails,
  // `made` deletes the generated buffer on return.
  alGetError();
  alGenBuffers(1, &made->name);
  alBufferData(made->name, format, bytes.data(), static_cast<ALsizei>(bytes.size()),
               clip->sampleRate());
  if (alGetError() != AL_NO_ERROR)
    return 0;
  const ALuint name = made->name;
  buffers_.emplace(clip->id(), std::move(made));
  return name;
}

// A source neither playing nor paused; more are made, up to the limit, when all are busy.
int OpenAlAudioDevice::freeSource() {
  for (std::size_t i = 0; i < sources_.size(); ++i)
    if (!busy(sources_[i]))
      return static_cast<int>(i);
  if (sources_.size() >= kMaxSources)
    return -1;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR)
    return -1;
  // Sources are appended and stay until the device closes, so an index handed out as a handle
  // keeps meaning the same source.
  sources_.push_back(source);
  return static_cast<int>(sources_.size() - 1);
}

int OpenAlAudioDevice::start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) {
  const ALuint buffer = clip ? bufferFor(clip) : 0;
  if (!buffer)
    return -1;
  const int handle = freeSource();
  if (handle < 0)
    return -1;
  const ALuint source = sources_[static_cast<std::size_t>(handle)];
  // A source's buffer can be changed only while it is not playing or paused.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
  alSourcef(source, AL_PITCH, 1.0f);
  // Overwrites the placement left by the source's previous sound. It must follow attaching the
  // buffer, whose channel count place() reads.
  place(handle, VoicePlace{});
  alSourcePlay(source);
  return handle;
}

void OpenAlAudioDevice::halt(int handle) {
  if (!valid(handle))
    return;
  const ALuint source = sources_[static_cast<std::size_t>(handle)];
  alSourceStop(source);
  // Detaching frees the buffer for deletion; the source itself stays for reuse.
  alSourcei(source, AL_BUFFER, 0);
}

void OpenAlAudioDevice::setGain(int handle, float gain) {
  if (valid(handle))
    alSourcef(sources_[static_cast<std::size_t>(handle)], AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlAudioDevice::suspend(int handle, bool suspended) {
  if (!valid(handle))
    return;
  const ALuint source = sources_[static_cast<std::size_t>(handle)];
  // The state is checked because alSourcePlay restarts a source that is playing or stopped from
  // the beginning; only a paused one resumes.
  ALint state = AL_STOPPED;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (suspended && state == AL_PLAYING)
    alSourcePause(source);
  else if (!suspended && state == AL_PAUSED)
    alSourcePlay(source);
}

// The audio system only ever ends a looping sound at the end of its current pass: OpenAL
// does exactly that when the source stops looping.
void OpenAlAudioDevice::stopAfter(int handle, double seconds) {
  // Only the sign of `seconds` matters: 0.5 and 3.0 both end the sound after this pass, while a
  // negative value restores looping.
  if (valid(handle))
    alSourcei(sources_[static_cast<std::size_t>(handle)], AL_LOOPING,
              seconds < 0.0 ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::placeListener(const ListenerPlace& listener) {
  alListener3f(AL_POSITION, listener.position.x, listener.position.y, -listener.position.z);
  alListener3f(AL_VELOCITY, listener.velocity.x, listener.velocity.y, -listener.velocity.z);
  // OpenAL expects forward, then up. A forward of (0, 0, 1) becomes (0, 0, -1).
  const ALfloat orientation[] = {listener.forward.x, listener.forward.y, -listener.forward.z,
                                 listener.up.x,      listener.up.y,      -listener.up.z};
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::place(int handle, const VoicePlace& place) {
  if (!valid(handle))
    return;
  const ALuint source = sources_[static_cast<std::size_t>(handle)];
  // Relative coordinates with the zero position set below keep an unplaced sound at the listener
  // wherever it moves.
  alSourcei(source, AL_SOURCE_RELATIVE, place.placed ? AL_FALSE : AL_TRUE);
  alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, place.placed ? AL_TRUE : AL_FALSE);
  // A head-locked stereo clip plays its channels straight to the ears; a mono one sounds
  // from straight ahead (OpenAL sends a mono channel played direct to no stereo output).
  ALint buffer = 0;
  // Stays 1 when no buffer is attached, which leaves direct channels off.
  ALint channels = 1;
  alGetSourcei(source, AL_BUFFER, &buffer);
  if (buffer)
    alGetBufferi(static_cast<ALuint>(buffer), AL_CHANNELS, &channels);
  alSourcei(source, AL_DIRECT_CHANNELS_SOFT, !place.placed && channels > 1 ? AL_TRUE : AL_FALSE);
  alVector(source, AL_POSITION, place.placed ? place.position : glm::vec3(0.0f));
  alVector(source, AL_VELOCITY, place.placed ? place.velocity : glm::vec3(0.0f));
}

}  // namespace orbek
