// wexolo in a browser page: the page passes its address's query as the one argument; the files the
// game needs are in /Resources, a script asked for is in /page, the store lives in /data.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>
#include <vector>

#include "HostCallJson.h"
#include "InputScript.h"
#include "PageOptions.h"
#include "WebHost.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/JniHelper.h"
#include "engine/platform/UserDefault.h"

namespace {

wexolo::WebHost* gHost = nullptr;

// The page's host object answers the phone's host calls (web/host.js).
EM_JS(void, tellPageHost, (const char* name, const char* arguments),
      { Module.wexoloCallHost(UTF8ToString(name), UTF8ToString(arguments)); });

// Copies the store out to IndexedDB (web/pre.js); several changes in one frame make one copy.
EM_JS(void, requestStoreSync, (), { Module.wexoloRequestSync(); });

EM_JS(void, reportStartFailure, (const char* message), { Module.wexoloFailed(UTF8ToString(message)); });

void printHostCall(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void tick(void*) {
    gHost->tick(emscripten_get_now());
    if (gHost->isFinished())
        emscripten_cancel_main_loop();
}

int fail(const std::string& message) {
    std::fprintf(stderr, "wexolo: %s\n", message.c_str());
    reportStartFailure(message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const wexolo::PageOptionsResult parsed = wexolo::parsePageOptions(argc > 1 ? argv[1] : "");
    if (!parsed.ok())
        return fail(parsed.error);
    const wexolo::PageOptions& options = parsed.options;

    std::vector<wexolo::ScriptEvent> script;
    if (!options.scriptFile.empty()) {
        std::string text;
        if (!wexolo::readScriptText("/page/" + options.scriptFile, text))
            return fail("script=" + options.scriptFile + ": not found beside the page");
        wexolo::ScriptParseResult result = wexolo::parseInputScript(text, options.scriptFile);
        if (!result.ok())
            return fail(result.error);
        script = std::move(result.events);
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot("/Resources");
    files->setWritablePath("/data/");
    if (options.traceHost)
        engine::JniHelper::setTraceHook(printHostCall);
    engine::JniHelper::setCallHook([](const char* name, const engine::JniHelper::Argument* arguments,
                                      size_t count) {
        tellPageHost(name, wexolo::hostArgumentsJson(arguments, count).c_str());
    });
    engine::UserDefault::setChangeHook(requestStoreSync);

    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
    gHost = new wexolo::WebHost(options, std::move(script));
    if (!gHost->start(static_cast<int>(cssWidth), static_cast<int>(cssHeight)))
        return fail("the game did not start (see the console)");
    // The host lives as long as the page: the loop never returns to main.
    emscripten_set_main_loop_arg(tick, nullptr, 0, EM_TRUE);
    return 0;
}
