#include "platform/audio/AlsaMessages.h"

#ifdef ORBEK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

namespace orbek {
namespace {

#ifdef ORBEK_HAVE_ALSA
void dropMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                 const char* /*format*/, ...) {}
#endif

}  // namespace

void AlsaMessages::quiet() {
#ifdef ORBEK_HAVE_ALSA
  snd_lib_error_set_handler(&dropMessage);
#endif
}

}  // namespace orbek
