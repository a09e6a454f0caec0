# velkaro_text_table(<target> DATA <file.tsv> CLASS <name> NAMESPACE <ns> BASE_NAME <base>
#                    HEADER <include path> [CHECK_PLACEHOLDERS])
# Generates the table class from its data file into <target>; the header is included as
# "<include path>". With CHECK_PLACEHOLDERS the build fails when a culture's text refers to other
# composite placeholders than the neutral text.
function(velkaro_text_table target)
  cmake_parse_arguments(ARG "CHECK_PLACEHOLDERS" "DATA;CLASS;NAMESPACE;BASE_NAME;HEADER" "" ${ARGN})
  set(flags)
  if(ARG_CHECK_PLACEHOLDERS)
    set(flags --check-placeholders)
  endif()
  get_filename_component(data "${ARG_DATA}" ABSOLUTE)
  set(root "${CMAKE_CURRENT_BINARY_DIR}/generated")
  set(header "${root}/${ARG_HEADER}")
  get_filename_component(headerDir "${header}" DIRECTORY)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${ARG_CLASS}.generated.cpp")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${headerDir}"
    COMMAND velkaro-textgen table --class "${ARG_CLASS}" --namespace "${ARG_NAMESPACE}"
            --base-name "${ARG_BASE_NAME}" --header-include "${ARG_HEADER}"
            --header "${header}" --source "${source}" ${flags} "${data}"
    DEPENDS velkaro-textgen "${data}"
    COMMENT "Generating the text table ${ARG_CLASS}"
    VERBATIM)
  velkaro_generated_sources(${target} "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC platform_i18n)
endfunction()

# velkaro_bundle_strings(<target> TABLE <name> [ONE_OBJECT_PLACEHOLDER]
#                        LANGUAGES <language>=<file>...)
# Compiles the bundle strings of one table into <target>, which must be the program itself.
# With ONE_OBJECT_PLACEHOLDER the build fails when a text does not hold exactly one "%@".
function(velkaro_bundle_strings target)
  cmake_parse_arguments(ARG "ONE_OBJECT_PLACEHOLDER" "TABLE" "LANGUAGES" ${ARGN})
  set(arguments)
  set(files)
  foreach(entry IN LISTS ARG_LANGUAGES)
    string(FIND "${entry}" "=" equals)
    string(SUBSTRING "${entry}" 0 ${equals} language)
    math(EXPR start "${equals} + 1")
    string(SUBSTRING "${entry}" ${start} -1 file)
    get_filename_component(file "${file}" ABSOLUTE)
    list(APPEND arguments "${language}=${file}")
    list(APPEND files "${file}")
  endforeach()
  set(flags)
  if(ARG_ONE_OBJECT_PLACEHOLDER)
    set(flags --one-object-placeholder)
  endif()
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${target}_${ARG_TABLE}.strings.cpp")
  add_custom_command(
    OUTPUT "${source}"
    COMMAND velkaro-textgen strings --table "${ARG_TABLE}" ${flags} --source "${source}"
            ${arguments}
    DEPENDS velkaro-textgen ${files}
    COMMENT "Compiling the ${ARG_TABLE} strings of ${target}"
    VERBATIM)
  velkaro_generated_sources(${target} "${source}")
  target_link_libraries(${target} PRIVATE platform_i18n)
endfunction()
