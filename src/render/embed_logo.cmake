# cmake -DINPUT=<png> -DOUTPUT=<cpp> -P embed_logo.cmake
# Writes a C++ source that defines logoPNG (render/logo_png.h) with the bytes of INPUT.
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line keeps the generated file readable in an editor or a debugger. CMake's
# regular expressions have no {n} repetition, so the pattern spells out sixteen bytes.
string(REPEAT "0x[0-9a-f][0-9a-f]," 16 sixteen)
string(REGEX REPLACE "(${sixteen})" "    \\1\n" bytes "${bytes}")
string(REGEX REPLACE "\n(0x[^\n]+)$" "\n    \\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
set(source "// Generated from ${name} at build time; do not edit.
#include \"render/logo_png.h\"

// External linkage comes from the declaration in the header.
const unsigned char logoPNG[] = {
${bytes}};
const size_t logoPNGSize = ${size};
")
get_filename_component(dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
file(WRITE ${OUTPUT} "${source}")
