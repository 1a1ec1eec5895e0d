// Sound over SDL2_mixer: the default device, or SDL's dummy driver as the
// no-sound device; samples and the module from memory.
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/platform_sdl_internal.h"

namespace {

bool OpenMixer()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    return true;
}

} // namespace

bool PlatAudioOpenDefault()
{
    // Drop the no-sound override of an earlier open: the default device is
    // the one SDL picks, honouring SDL_AUDIODRIVER.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    SdlQuietSoundSystem();
    Mix_Init(MIX_INIT_MOD);
    return OpenMixer();
}

bool PlatAudioOpenSilent()
{
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // A plain hint would lose to SDL_AUDIODRIVER in the environment.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    return OpenMixer();
}

void PlatAudioClose()
{
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

uintptr_t PlatAudioLoadSample(const void* data, int size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, size);
    if (!rw) return 0;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    return reinterpret_cast<uintptr_t>(chunk);
}

void PlatAudioPlaySample(uintptr_t sample)
{
    if (sample) Mix_PlayChannel(-1, reinterpret_cast<Mix_Chunk*>(sample), 0);
}

uintptr_t PlatAudioLoadModule(const void* data, int size)
{
    SDL_RWops* rw = SDL_RWFromConstMem(data, size);
    if (!rw) return 0;
    Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
    return reinterpret_cast<uintptr_t>(music);
}

void PlatAudioPlayModule(uintptr_t module)
{
    if (module) Mix_PlayMusic(reinterpret_cast<Mix_Music*>(module), -1);
}
