/*
 * Opens the SDL shared library and looks its functions up by name into the object's public
 * pointers. load() hands an object out only after resolve() has filled each pointer, so callers
 * may use them without a null check. The handle belongs to the object, whose destructor releases
 * it.
 */
#include "platform/sdllibrary_linux.h"

#include <dlfcn.h>

namespace {

// Function is deduced from the member, which is declared with decltype on SDL's own header, so the
// cast follows the header's signature.
template <typename Function>
bool bind(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

} // namespace

std::unique_ptr<SdlLibrary> SdlLibrary::load()
{
    // Never unmapped: SDL keeps memory behind its globals until the process ends, and the leak
    // checker must still find it there.
    void* handle = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle)
        return nullptr;
    auto library = std::make_unique<SdlLibrary>(Key{}, handle);
    // A failure here destroys the object, which closes the handle again.
    if (!library->resolve())
        return nullptr;
    return library;
}

SdlLibrary::~SdlLibrary()
{
    dlclose(handle_);
}

bool SdlLibrary::resolve()
{
    return bind(handle_, "SDL_LogSetOutputFunction", LogSetOutputFunction)
        && bind(handle_, "SDL_InitSubSystem", InitSubSystem)
        && bind(handle_, "SDL_QuitSubSystem", QuitSubSystem)
        && bind(handle_, "SDL_OpenAudioDevice", OpenAudioDevice)
        && bind(handle_, "SDL_CloseAudioDevice", CloseAudioDevice)
        && bind(handle_, "SDL_PauseAudioDevice", PauseAudioDevice)
        && bind(handle_, "SDL_QueueAudio", QueueAudio)
        && bind(handle_, "SDL_ClearQueuedAudio", ClearQueuedAudio)
        && bind(handle_, "SDL_GetQueuedAudioSize", GetQueuedAudioSize)
        && bind(handle_, "SDL_RWFromConstMem", RWFromConstMem)
        && bind(handle_, "SDL_LoadWAV_RW", LoadWAV_RW)
        && bind(handle_, "SDL_FreeWAV", FreeWAV)
        && bind(handle_, "SDL_BuildAudioCVT", BuildAudioCVT)
        && bind(handle_, "SDL_ConvertAudio", ConvertAudio);
}
