# Writes the header that compiles the default fixture into px-sandbox:
#   cmake -DINPUT=fixture.json -DOUTPUT=builtin_fixture.h -P embed_fixture.cmake
file(READ "${INPUT}" content)
set(delimiter "pxfixture")
string(FIND "${content}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} contains the raw-string end marker )${delimiter}\"")
endif()
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT} at build time; do not edit.\n"
  "#pragma once\n\n#include <string_view>\n\nnamespace sandbox {\n\n"
  "inline constexpr std::string_view kBuiltinFixture = R\"${delimiter}(${content})${delimiter}\";\n\n"
  "}  // namespace sandbox\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
