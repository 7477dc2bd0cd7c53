#pragma once
// The window's icon: the menu entry's picture, built into the program so that the window shows it
// wherever the program runs from.

struct SDL_Window;

namespace wexolo {

// False, with one line on standard error, when the picture cannot be decoded or handed to SDL.
bool setWindowIcon(SDL_Window* window);

}  // namespace wexolo
