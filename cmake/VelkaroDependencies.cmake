# Every library comes from the Debian packages that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
if(VELKARO_FUZZ)
  # The fuzz build compiles Boost.JSON from its own sources, so the parser every push goes
  # through is instrumented like the code that calls it.
  find_package(Boost 1.81 REQUIRED COMPONENTS container)
  add_library(velkaro_boost_json STATIC "${PROJECT_SOURCE_DIR}/tests/extension/fuzz/BoostJson.cpp")
  target_link_libraries(velkaro_boost_json PUBLIC Boost::headers Boost::container)
  add_library(Boost::json ALIAS velkaro_boost_json)
else()
  find_package(Boost 1.81 REQUIRED COMPONENTS json)
endif()
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
# Only the benchmarks' floors read JSON with it.
find_package(simdjson REQUIRED)

pkg_check_modules(GMPXX REQUIRED IMPORTED_TARGET gmpxx)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(WEBP REQUIRED IMPORTED_TARGET libwebp)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PANGOCAIRO REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-i18n icu-uc)

# The static forms Debian ships of what the notification service links, which must stay small in
# memory (see velkaro_link_lean): their archives are built position-independent.
find_library(VELKARO_BOOST_JSON_ARCHIVE NAMES libboost_json.a REQUIRED)
find_library(VELKARO_BOOST_CONTAINER_ARCHIVE NAMES libboost_container.a REQUIRED)
add_library(velkaro_static_boost_json INTERFACE)
target_link_libraries(velkaro_static_boost_json
  INTERFACE Boost::headers "${VELKARO_BOOST_JSON_ARCHIVE}" "${VELKARO_BOOST_CONTAINER_ARCHIVE}")
find_library(VELKARO_SSL_ARCHIVE NAMES libssl.a REQUIRED)
find_library(VELKARO_CRYPTO_ARCHIVE NAMES libcrypto.a REQUIRED)
add_library(velkaro_static_openssl INTERFACE)
target_include_directories(velkaro_static_openssl INTERFACE "${OPENSSL_INCLUDE_DIR}")
target_link_libraries(velkaro_static_openssl
  INTERFACE "${VELKARO_SSL_ARCHIVE}" "${VELKARO_CRYPTO_ARCHIVE}" ${CMAKE_DL_LIBS} Threads::Threads)
