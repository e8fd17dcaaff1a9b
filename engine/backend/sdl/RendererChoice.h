#pragma once

struct SDL_Window;

namespace tw {

// Which SDL renderer a window gets. On an X display without direct rendering (Xvfb, VNC
// servers) OpenGL runs on the CPU: loading it and its shader compiler costs more than the
// whole rest of the start, and SDL's software renderer draws the 2D table as fast. There the
// software renderer is preferred, with the window's framebuffer an X image rather than a GL
// texture. Elsewhere, and whenever SDL_RENDER_DRIVER names a renderer, SDL chooses as usual.
void preferSoftwareRendererWithoutDirectRendering(SDL_Window* window);

}  // namespace tw
