# Included by the top-level CMakeLists.txt right after tonvelo_gui is created. The program's
# icon (assets/logo.ico, whose 256 px entry is the header logo's PNG) becomes a resource object
# that every executable linking the drawing code carries: the product, and the tests and tools
# that draw the header. Also links the GDI and window libraries the drawing code calls (GDI+ is
# deliberately not linked: it is loaded at run time).
add_library(tonvelo_logo_icon OBJECT ${CMAKE_CURRENT_LIST_DIR}/logo_icon.rc)
target_include_directories(tonvelo_logo_icon PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/assets)
# Ninja knows nothing of what a resource script reads.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/logo_icon.rc PROPERTIES
  OBJECT_DEPENDS "${CMAKE_SOURCE_DIR}/assets/logo.ico;${CMAKE_CURRENT_LIST_DIR}/logo_icon.h")
target_sources(tonvelo_gui INTERFACE $<TARGET_OBJECTS:tonvelo_logo_icon>)
target_link_libraries(tonvelo_gui PUBLIC gdi32 user32)
