// Linked into the game program in sanitizer builds only, for the tests that run it.

// The leak checker runs at exit and reads what a library unloaded before then still held (the GL
// driver's own tables) as leaked, without being able to name it. Kept loaded, that memory stays
// reachable and every real leak is still reported.
extern "C" int dlclose(void*) {
    return 0;
}

extern "C" const char* __lsan_default_suppressions() {
    // What the window system's client library keeps for the life of the process.
    return "leak:libdbus-1.so\n";
}
