#include "engine/backend/sdl/RendererChoice.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstring>

#include "engine/core/Log.h"

namespace tw {

namespace {

// The X extensions through which a client draws with the graphics card: Mesa's and NVIDIA's.
bool hasDirectRendering(Display* display) {
    int count = 0;
    char** names = XListExtensions(display, &count);
    bool direct = false;
    for (int i = 0; i < count && !direct; ++i) {
        for (const char* extension : {"DRI2", "DRI3", "NV-GLX"}) {
            if (std::strcmp(names[i], extension) == 0) direct = true;
        }
    }
    if (names) XFreeExtensionList(names);
    return direct;
}

}  // namespace

void preferSoftwareRendererWithoutDirectRendering(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (hasDirectRendering(info.info.x11.display)) return;
    // Default priority: SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION set in the
    // environment still win.
    if (SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT)) {
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        log("display without direct rendering: drawing with SDL's software renderer");
    }
}

}  // namespace tw
