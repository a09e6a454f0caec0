# Build settings shared by the app and the notification service: both programs include the one
# generated header, so they are always built with the same values.
set(VELKARO_APP_GROUP_SUITE_NAME "velkaro.shared" CACHE STRING
    "Suite name of the user defaults shared by the app and the notification service")
set(VELKARO_API_HOST_PRODUCTION "production.velkaro.invalid" CACHE STRING "API host: production")
set(VELKARO_API_HOST_TEST "test.velkaro.invalid" CACHE STRING "API host: test")
set(VELKARO_API_HOST_BETA "beta.velkaro.invalid" CACHE STRING "API host: beta")
set(VELKARO_API_HOST_DEVELOPMENT "development.velkaro.invalid" CACHE STRING
    "API host: development")
set(VELKARO_API_HOST_PRIVATE_NETWORK "private-network.velkaro.invalid" CACHE STRING
    "API host: a server on a private network")
set(VELKARO_API_HOST_DEVELOPER_MACHINE "localhost:8443" CACHE STRING
    "API host: a developer's machine")
set(VELKARO_APP_VERSION "1.0" CACHE STRING "Version text of the app")
set(VELKARO_APP_BUILD "1" CACHE STRING "Build number of the app")
set(VELKARO_INFO_LINK_ADDRESS "https://velkaro.invalid/about" CACHE STRING
    "The web address the app's information page opens")

# The values become C++ string literals: allow only what a host, suite or version may hold.
foreach(setting VELKARO_APP_GROUP_SUITE_NAME VELKARO_API_HOST_PRODUCTION VELKARO_API_HOST_TEST
                VELKARO_API_HOST_BETA VELKARO_API_HOST_DEVELOPMENT
                VELKARO_API_HOST_PRIVATE_NETWORK VELKARO_API_HOST_DEVELOPER_MACHINE
                VELKARO_APP_VERSION VELKARO_APP_BUILD)
  if(NOT "${${setting}}" MATCHES "^[A-Za-z0-9][A-Za-z0-9.:_-]*$")
    message(FATAL_ERROR "${setting} must be a plain host, name or version, not '${${setting}}'")
  endif()
endforeach()
if(NOT VELKARO_INFO_LINK_ADDRESS MATCHES "^https://[A-Za-z0-9.-]+(:[0-9]+)?(/[A-Za-z0-9._~/%-]*)?$")
  message(FATAL_ERROR
          "VELKARO_INFO_LINK_ADDRESS must be an absolute https address, not '${VELKARO_INFO_LINK_ADDRESS}'")
endif()

set(VELKARO_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in"
               "${VELKARO_GENERATED_DIR}/velkaro/BuildSettings.h" @ONLY)

# Link this to include "velkaro/BuildSettings.h".
add_library(velkaro_build_settings INTERFACE)
target_include_directories(velkaro_build_settings INTERFACE "${VELKARO_GENERATED_DIR}")
