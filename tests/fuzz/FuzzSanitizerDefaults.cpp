// Linked into the libFuzzer harnesses only. ASan keeps freed blocks in a quarantine of 256 MiB by
// default to catch late uses; under -rss_limit_mb=256 the limit would then measure the quarantine
// instead of the reader. A smaller one still catches a use soon after the free, which is where a
// reader's use-after-free lands.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:thread_local_quarantine_size_kb=256:malloc_context_size=16:"
           "allocator_release_to_os_interval_ms=500:detect_leaks=1";
}
