// Opens a game's settings store the way the next launch does and prints "UNLOCKED BEST" (the unlocked
// stage and the first best score of the normal mode). Exit 1 when opening or reading it logged an
// error (a store moved aside as damaged among them); the error lines go to standard error as usual.
//   wexolo-store-probe DATA_DIR

#include <cstdio>
#include <string>

#include "Utils/PrivateUserDefault.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

namespace {

int gErrors = 0;

void countErrors(engine::LogLevel level, const char*) {
    if (level == engine::LogLevel::Error)
        ++gErrors;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wexolo-store-probe DATA_DIR\n");
        return 2;
    }
    engine::setLogSink(countErrors, engine::LogLevel::Error);
    engine::UserDefault::setFilePath(std::string(argv[1]) + "/UserDefault.sqlite");
    const int unlocked = PrivateUserDefault::getUnlockedStage();
    const long long best = static_cast<long long>(PrivateUserDefault::getNormalBestScore(1));
    engine::UserDefault::destroyInstance();
    engine::setLogSink(nullptr);
    std::printf("%d %lld\n", unlocked, best);
    return gErrors == 0 ? 0 : 1;
}
