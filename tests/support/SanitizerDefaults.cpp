// The sanitizer runtime reads these before main. Compiled into each test binary (an interface source of
// test_support), so that the definitions one binary is built with add what only it needs.

#if defined(__SANITIZE_ADDRESS__)

extern "C" const char* __asan_default_options() {
    // GCC 12's leak checker follows the dynamic TLS blocks that the GL driver hands out and can crash on
    // them at exit; without tracking them it still finds every leak of ours, the driver being resident.
    return "intercept_tls_get_addr=0"
#if defined(WEXOLO_TEST_HOSTS_JVM)
           // The JVM takes SIGSEGV for its own purposes (implicit null checks, safepoint polls).
           ":handle_segv=0:allow_user_segv_handler=1"
#endif
#if defined(WEXOLO_TEST_MEASURES_RESIDENT_MEMORY)
           // Freed blocks wait in quarantine before reuse: its default 256 MB would count as growth.
           ":quarantine_size_mb=4"
#endif
        ;
}

extern "C" const char* __lsan_default_suppressions() {
    return ""
#if defined(WEXOLO_TEST_HOSTS_JVM)
           // What the JVM holds at exit is its own, not a leak of ours.
           "leak:libjvm.so\n"
#endif
#if defined(WEXOLO_TEST_OPENS_WINDOWS)
           // Allocations the window system's client libraries keep for the life of the process.
           "leak:libdbus-1.so\n"
           "leak:libxcb-dri3.so\n"
#endif
        ;
}

#endif
