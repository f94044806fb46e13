# Included by the top-level CMakeLists.txt right after tonvelo_gui is created. Builds the logo
# into the program: assets/logo.png becomes the read-only array logoPNG of a generated source,
# regenerated whenever the PNG changes. Also links the GDI and window libraries the drawing
# code calls (GDI+ is deliberately not linked: it is loaded at run time).
set(TONVELO_LOGO_PNG ${CMAKE_SOURCE_DIR}/assets/logo.png)
set(TONVELO_LOGO_CPP ${CMAKE_BINARY_DIR}/generated/render/logo_png.cpp)

add_custom_command(
  OUTPUT ${TONVELO_LOGO_CPP}
  COMMAND ${CMAKE_COMMAND} -DINPUT=${TONVELO_LOGO_PNG} -DOUTPUT=${TONVELO_LOGO_CPP}
          -P ${CMAKE_CURRENT_LIST_DIR}/embed_logo.cmake
  DEPENDS ${TONVELO_LOGO_PNG} ${CMAKE_CURRENT_LIST_DIR}/embed_logo.cmake
  COMMENT "Embedding assets/logo.png"
  VERBATIM)

target_sources(tonvelo_gui PRIVATE ${TONVELO_LOGO_CPP})
target_link_libraries(tonvelo_gui PUBLIC gdi32 user32)
