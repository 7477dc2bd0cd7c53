#include "Native/NativeMain.h"

#include "GameApplication.h"
#include "engine/platform/AndroidLog.h"

extern "C" void wexolo_main() {
    engine::androidLogPrint(engine::ANDROID_LOG_DEBUG, "main", "wexolo_main: starting the game");
    // Never deleted: the engine holds the application until the process ends.
    static GameApplication* application = new GameApplication();
    (void)application;
}
