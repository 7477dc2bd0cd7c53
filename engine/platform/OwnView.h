#pragma once
// The view an application makes for itself when its host has made none: a window on the desktop. A
// device build has none: its host always makes the view over its own GL context.

#include <string>

namespace engine {

class GLView;

// A window of frameWidth x frameHeight screen units; null and one error line when none can be made.
GLView* createOwnView(const std::string& name, int frameWidth, int frameHeight);

}  // namespace engine
