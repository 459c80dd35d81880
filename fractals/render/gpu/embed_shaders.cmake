# Writes OUTPUT, a header holding each GLSL file of SHADER_DIR as a string:
# kGlsl_<file name with dots as underscores>. Run with cmake -P at build time.
file(GLOB shader_files RELATIVE ${SHADER_DIR} ${SHADER_DIR}/*.glsl ${SHADER_DIR}/*.frag ${SHADER_DIR}/*.vert)
list(SORT shader_files)
set(text "// Made by embed_shaders.cmake from ${SHADER_DIR}; do not edit.\n#pragma once\n\n#include <string_view>\n\nnamespace fractals::glsl {\n")
foreach(name IN LISTS shader_files)
  file(READ ${SHADER_DIR}/${name} source)
  string(REPLACE "." "_" symbol ${name})
  string(APPEND text "\ninline constexpr std::string_view ${symbol} = R\"glsl(${source})glsl\";\n")
endforeach()
string(APPEND text "\n}  // namespace fractals::glsl\n")
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
