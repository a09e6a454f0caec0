# Writes a C++ source that registers the bytes of INPUT under NAME (run by velkaro_embed_file).
set(registration "")
if(EXISTS "${INPUT}")
  file(READ "${INPUT}" bytes HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
  set(registration
      "const unsigned char kData[] = {${bytes}0x00};\nconst platform::json::EmbeddedFileRegistration kRegistration(\"${NAME}\", kData, sizeof kData - 1);\n")
endif()
file(WRITE "${OUTPUT}.tmp"
     "#include \"platform/json/EmbeddedFiles.h\"\n\nnamespace {\n${registration}}  // namespace\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
