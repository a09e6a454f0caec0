# Project-wide helpers: one static library per source folder, one test executable per test folder,
# one benchmark executable per benchmark file.

function(velkaro_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports std::optional and <regex> internals as maybe-uninitialized at random
    # optimisation levels; plain -Wuninitialized stays on.
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    # In a unity build every source is an included file, so GCC takes the types of their
    # anonymous namespaces for a header's and warns of each coroutine frame that holds one.
    if(CMAKE_UNITY_BUILD)
      target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
  else()
    # Tests ask for the dynamic type of what a call returns, which clang takes for a slip.
    target_compile_options(${target} PRIVATE
                           $<$<COMPILE_LANGUAGE:CXX>:-Wno-potentially-evaluated-expression>)
  endif()
  if(VELKARO_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Test and benchmark programs link with lld where it is installed: it links one in a few seconds
# where the system linker takes a large multiple of that. The app and the server keep the system
# linker, which packs their relocations; the notification service has lld 16 (velkaro_link_lean).
find_program(VELKARO_LLD ld.lld)
function(velkaro_fast_link target)
  if(VELKARO_LLD)
    target_link_options(${target} PRIVATE -fuse-ld=lld)
  endif()
endfunction()

# velkaro_generated_sources(<target> <source>...)
# Adds sources that a generator writes to <target>. Generators name their tables alike, so each
# such source is compiled on its own rather than in a unity batch.
function(velkaro_generated_sources target)
  target_sources(${target} PRIVATE ${ARGN})
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# velkaro_library(<target> [DEPS <libraries>...])
# Builds every .cpp of the calling folder into a static library; headers are included by their
# path from the repository root ("platform/core/DateTime.h").
function(velkaro_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "${target}: no sources yet, not built")
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  velkaro_warnings(${target})
endfunction()

# velkaro_tests(<target> [DEPS <libraries>...] [PROPERTIES <name> <value>...])
# One GoogleTest executable from every .cpp of the calling folder, each test registered with ctest
# with the given test properties besides the time limit.
function(velkaro_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "${target}: no sources yet, not built")
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  velkaro_warnings(${target})
  velkaro_fast_link(${target})
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ${ARG_PROPERTIES})
endfunction()

# velkaro_benchmark(<source> [DEPS <libraries>...])
# A Google Benchmark program; ctest runs it once, briefly, only to prove that it runs. Its set-up
# makes it one of the longer tests, so a run starts it early (COST).
function(velkaro_benchmark source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  get_filename_component(name "${source}" NAME_WE)
  set(target "bench_${name}")
  add_executable(${target} "${source}")
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark_main)
  velkaro_warnings(${target})
  velkaro_fast_link(${target})
  add_test(NAME ${target} COMMAND ${target} --benchmark_min_time=0.001)
  set_tests_properties(${target} PROPERTIES LABELS bench COST 50)
endfunction()

# velkaro_lean_form(<variable> <dependency> <static form>)
# Sets variable to a link dependency that a program linked lean (see velkaro_link_lean) takes in
# its static form and every other target as it is.
function(velkaro_lean_form variable dependency static)
  set(${variable} "$<IF:$<BOOL:$<TARGET_PROPERTY:VELKARO_LEAN_LINK>>,${static},${dependency}>"
      PARENT_SCOPE)
endfunction()

# Adds the compile options to every library of the project that <target> links, directly or
# through another.
function(velkaro_compile_linked target)
  get_target_property(linked ${target} LINK_LIBRARIES)
  foreach(item IN LISTS linked)
    if(NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(imported ${item} IMPORTED)
    get_target_property(item_type ${item} TYPE)
    get_property(done TARGET ${item} PROPERTY VELKARO_COMPILED_LEAN)
    if(imported OR done OR NOT item_type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      continue()
    endif()
    set_property(TARGET ${item} PROPERTY VELKARO_COMPILED_LEAN ON)
    target_compile_options(${item} PRIVATE ${ARGN})
    velkaro_compile_linked(${item} ${ARGN})
  endforeach()
endfunction()

# velkaro_link_lean(<program>)
# Links the program with only what it uses, each step measured on its peak memory: the static
# forms of the dependencies chosen with velkaro_lean_form, libstdc++ and libgcc statically (not
# under the sanitizers, whose run-time must see the shared ones), and its relative relocations
# packed, so that starting it reads a few KiB of them instead of half a MiB. Every function and
# object of its libraries gets a section of its own, which lld 16 drops when nothing the program
# runs refers to it, and then the shared libraries that only the dropped code needed: the unity
# batches put code the program never runs beside code it does, with the libraries that code needs.
find_program(VELKARO_LLD16 ld.lld PATHS /usr/lib/llvm-16/bin NO_DEFAULT_PATH)
function(velkaro_link_lean program)
  set_target_properties(${program} PROPERTIES VELKARO_LEAN_LINK ON)
  if(NOT VELKARO_SANITIZE)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  if(NOT VELKARO_LLD16)
    message(FATAL_ERROR "${program} is linked by lld 16 (Debian's lld-16): scripts/setup installs it")
  endif()
  get_filename_component(lld_dir "${VELKARO_LLD16}" DIRECTORY)
  target_compile_options(${program} PRIVATE -ffunction-sections -fdata-sections)
  velkaro_compile_linked(${program} -ffunction-sections -fdata-sections)
  target_link_options(${program} PRIVATE "-B${lld_dir}" -fuse-ld=lld -Wl,--gc-sections
                      -Wl,--as-needed -Wl,-z,pack-relative-relocs)
endfunction()
