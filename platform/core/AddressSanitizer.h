#pragma once

// VELKARO_ADDRESS_SANITIZER is defined in a build with the address sanitizer, whichever compiler
// made it: GCC says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VELKARO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKARO_ADDRESS_SANITIZER 1
#endif
#endif
