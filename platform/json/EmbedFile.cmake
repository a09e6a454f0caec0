# velkaro_embed_file(<target> <file> <name>)
# Builds <file> into <target>; the program finds its content as EmbeddedFiles::Find("<name>").
# A file missing at configure time embeds nothing, so the program sees no such file.
function(velkaro_embed_file target file name)
  get_filename_component(path "${file}" ABSOLUTE)
  string(MAKE_C_IDENTIFIER "${name}" id)
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/embedded_${id}.cpp")
  set(depends "${VELKARO_EMBED_SCRIPT}")
  if(EXISTS "${path}")
    list(APPEND depends "${path}")
  endif()
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND "${CMAKE_COMMAND}" -DINPUT=${path} -DOUTPUT=${generated} -DNAME=${name}
            -P "${VELKARO_EMBED_SCRIPT}"
    DEPENDS ${depends}
    COMMENT "Embedding ${name}"
    VERBATIM)
  velkaro_generated_sources(${target} "${generated}")
endfunction()
