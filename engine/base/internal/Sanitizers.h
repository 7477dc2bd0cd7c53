#pragma once
// Which sanitizer the translation unit is built with, for GCC and Clang alike: GCC defines
// __SANITIZE_*__, Clang answers __has_feature.
//   ENGINE_ASAN       AddressSanitizer
//   ENGINE_SANITIZED  AddressSanitizer, ThreadSanitizer or MemorySanitizer (each replaces the allocator)

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_ASAN 1
#endif
#endif

#if defined(ENGINE_ASAN) || defined(__SANITIZE_THREAD__)
#define ENGINE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ENGINE_SANITIZED 1
#endif
#endif
