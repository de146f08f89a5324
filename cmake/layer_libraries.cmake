# One static library per line of scripts/layers.txt, bottom first, each linking only the library of
# the line below it (and so everything below). bextu_core is the whole program without the skin.
#
# Static libraries alone do not stop a call that goes up: a program links every layer, and the
# linker finds the definition wherever it is. So each layer's library is also linked whole into a
# program of its own, with only the layers below it: a call into a higher layer is then an
# undefined reference and the build fails. The declared up-calls (src/state/up_calls.h) are the
# only exceptions; cmake/layer_check/ holds a stand-in for each, linked into the checks of the
# layers below the one that defines it.

file(STRINGS ${CMAKE_SOURCE_DIR}/scripts/layers.txt layer_lines REGEX "^[a-z]")
set(BEXTU_LAYER_LIBRARIES)
set(below "")
set(rank 0)
foreach(line IN LISTS layer_lines)
  string(REPLACE " " ";" folders "${line}")
  if(folders STREQUAL "qt")
    continue()  # the skin: src/qt/CMakeLists.txt
  endif()
  math(EXPR rank "${rank} + 1")
  string(REPLACE ";" "_" name "${folders}")
  set(library bextu_${name})
  set(sources)
  foreach(dir IN LISTS folders)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
    set(layer_rank_${dir} ${rank})
  endforeach()
  add_library(${library} STATIC ${sources})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${library} PRIVATE ${BEXTU_STRICT_WARNINGS})
  if(below)
    target_link_libraries(${library} PUBLIC ${below})
  endif()
  set(layer_rank_${library} ${rank})
  list(APPEND BEXTU_LAYER_LIBRARIES ${library})
  set(below ${library})
endforeach()

# The CP932 tables are made from this system's iconv while building and compiled in.
add_executable(bextu_make_cp932_tables tools/make_cp932_tables.cpp)
target_compile_options(bextu_make_cp932_tables PRIVATE ${BEXTU_STRICT_WARNINGS})
set(BEXTU_CP932_TABLES ${CMAKE_BINARY_DIR}/generated/cp932_tables.cpp)
add_custom_command(OUTPUT ${BEXTU_CP932_TABLES}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND bextu_make_cp932_tables ${BEXTU_CP932_TABLES}
  DEPENDS bextu_make_cp932_tables VERBATIM)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XXHASH REQUIRED IMPORTED_TARGET libxxhash)
# Pattern search: PCRE2's 16-bit library, the one that matches UTF-16 text in place.
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-16>=10.34)
find_package(Threads REQUIRED)
target_sources(bextu_platform PRIVATE ${BEXTU_CP932_TABLES})
target_link_libraries(bextu_platform PUBLIC PkgConfig::XXHASH Threads::Threads)
target_link_libraries(bextu_files_print_search PUBLIC PkgConfig::PCRE2)

# The program links the layers as one group: a declared up-call resolves whatever the order.
list(REVERSE BEXTU_LAYER_LIBRARIES)
string(REPLACE ";" "," layer_group "${BEXTU_LAYER_LIBRARIES}")
add_library(bextu_core INTERFACE)
target_link_libraries(bextu_core INTERFACE "$<LINK_GROUP:RESCAN,${layer_group}>")

# The declared up-calls: the stand-in's file, and the folder whose layer defines the call.
set(up_calls
  quit_program files
  build_menu_tree app
  main_window_load app)
foreach(library IN LISTS BEXTU_LAYER_LIBRARIES)
  set(stand_ins)
  set(calls ${up_calls})
  while(calls)
    list(POP_FRONT calls stand_in folder)
    if(layer_rank_${folder} GREATER layer_rank_${library})
      list(APPEND stand_ins ${CMAKE_SOURCE_DIR}/cmake/layer_check/${stand_in}.cpp)
    endif()
  endwhile()
  add_executable(${library}_links ${CMAKE_SOURCE_DIR}/cmake/layer_check/main.cpp ${stand_ins})
  target_link_libraries(${library}_links PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endforeach()
