#pragma once
// What the library needs from the machine it runs on: the view the host's frames draw into and the
// sound device. On this machine both are offscreen; a device build provides its own (docs/host.md).

namespace engine {
class GLView;
}  // namespace engine

namespace wexolo_jni {

// A view of frameWidth x frameHeight pixels over the GL context the host provides; null and one error
// line when there is none.
engine::GLView* openHostView(int frameWidth, int frameHeight);
// Opens the sound device, or a silent player when there is none.
void openHostAudio();
// Releases what the two above opened, after the director has ended.
void closeHostPlatform();

}  // namespace wexolo_jni
