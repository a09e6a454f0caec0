# Precompiled headers, one set per target: the heavy standard and library headers that a quarter or
# more of the target's translation units include, directly or through the project's own headers.
# The project's headers stay out, so a change to one never rebuilds a whole target. Configure with
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON to build without them.

# Worth precompiling: parsed by most translation units and slow to parse.
set(VELKARO_PRECOMPILE_CANDIDATES
    string vector memory optional functional map unordered_map set deque variant algorithm mutex
    condition_variable atomic thread chrono filesystem sstream fstream
    boost/json/value.hpp boost/describe/class.hpp boost/describe/enum.hpp fmt/format.h
    spdlog/spdlog.h gtest/gtest.h gmock/gmock.h)
# A target of fewer translation units spends more on building its header than it saves.
set(VELKARO_PRECOMPILE_MIN_SOURCES 4)

# The angle-bracket includes of a file and of the project headers it includes, once per file.
function(_velkaro_system_includes out file)
  get_property(known GLOBAL PROPERTY "VELKARO_INCLUDES:${file}" SET)
  if(known)
    get_property(includes GLOBAL PROPERTY "VELKARO_INCLUDES:${file}")
    set(${out} "${includes}" PARENT_SCOPE)
    return()
  endif()
  # Marked before the descent, so an include cycle ends here.
  set_property(GLOBAL PROPERTY "VELKARO_INCLUDES:${file}" "")
  file(STRINGS "${file}" lines REGEX "^#include [<\"]")
  set(includes "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include <([^>]+)>")
      list(APPEND includes "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^#include \"([^\"]+)\"")
      get_filename_component(folder "${file}" DIRECTORY)
      foreach(candidate "${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}" "${folder}/${CMAKE_MATCH_1}")
        if(EXISTS "${candidate}")
          _velkaro_system_includes(nested "${candidate}")
          list(APPEND includes ${nested})
          break()
        endif()
      endforeach()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES includes)
  set_property(GLOBAL PROPERTY "VELKARO_INCLUDES:${file}" "${includes}")
  set(${out} "${includes}" PARENT_SCOPE)
endfunction()

# velkaro_precompile(<target> <sources>...)
function(velkaro_precompile target)
  list(LENGTH ARGN count)
  if(count LESS VELKARO_PRECOMPILE_MIN_SOURCES)
    return()
  endif()
  # Each source's includes are listed once, so a header's count is the number of its users.
  set(uses "")
  foreach(source IN LISTS ARGN)
    _velkaro_system_includes(includes "${source}")
    list(APPEND uses ${includes})
  endforeach()
  set(headers "")
  foreach(header IN LISTS VELKARO_PRECOMPILE_CANDIDATES)
    string(REPLACE "." "[.]" pattern "${header}")
    set(matching ${uses})
    list(FILTER matching INCLUDE REGEX "^${pattern}$")
    list(LENGTH matching users)
    math(EXPR share "${users} * 4")
    if(share GREATER_EQUAL count)
      list(APPEND headers "<${header}>")
    endif()
  endforeach()
  if(headers)
    target_precompile_headers(${target} PRIVATE ${headers})
    # g++ 12 loses the system-header status of code it inlines from a precompiled header, so its
    # known false positives on std::string copies inside libstdc++ would stop the build.
    set(gnu_cxx "$<AND:$<CXX_COMPILER_ID:GNU>,$<COMPILE_LANGUAGE:CXX>>")
    target_compile_options(
      ${target} PRIVATE
      "$<${gnu_cxx}:-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread>")
  endif()
endfunction()
