# Build conventions shared by every target.

# Everything the program loads sits beside the executable (the application folder).
set(OMBREL_APP_DIR ${CMAKE_BINARY_DIR}/bin)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${OMBREL_APP_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${OMBREL_APP_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)

# Shared libraries are found beside the executable that loads them.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

find_program(OMBREL_CCACHE ccache)
if(OMBREL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${OMBREL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${OMBREL_CCACHE})
endif()

add_compile_options(-Wall -Wextra)

option(OMBREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(OMBREL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  # GCC 12 with the sanitizers' checks inlined takes a QVector<QVariant>
  # element assignment for a write into Qt's shared empty array header
  # (-Wstringop-overflow, "writing 12 bytes into a region of size 0"); the
  # unsanitized build, which does not say so, keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-stringop-overflow)
  endif()
endif()

# ombrel_link_no_undefined(<target>)
# A shared library must resolve every name it uses when it is linked. Clang puts
# the sanitizer runtimes into executables only, so a sanitized shared library
# leaves the __asan_/__ubsan_ names to the program that loads it: the check is
# then left out.
function(ombrel_link_no_undefined target)
  if(OMBREL_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()

# Qt conventions: generated forms come from forms/.
set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)
set(CMAKE_AUTOUIC_SEARCH_PATHS ${CMAKE_SOURCE_DIR}/forms)

# ombrel_static_forms(<out-var> <libs>...)
# The libraries with each project folder's library in its static form.
function(ombrel_static_forms out)
  set(libs)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib}Static)
      list(APPEND libs ${lib}Static)
    else()
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# ombrel_library(<target> [LIBS <libs>...] [PRIVATE_LIBS <libs>...] [INCLUDES <dirs>...]
#                [SOURCES <extra sources>...])
# One source folder: every .cpp/.h of the folder (not its sub-folders) plus
# SOURCES, compiled once (<target>Objects, with the Qt headers precompiled) and
# linked twice:
#   <target>        a shared library, for the test and screenshot programs: each
#                   of the ~200 of them links in a moment instead of copying the
#                   folders' code;
#   <target>Static  a static library, for the program and the benchmarks: the
#                   program maps no library of its own at start-up.
# LIBS are public dependencies (a project library's static form goes with the
# static one), PRIVATE_LIBS are used by the folder's code only, INCLUDES are
# public include folders beside the folder itself.
function(ombrel_library target)
  cmake_parse_arguments(L "" "" "LIBS;PRIVATE_LIBS;INCLUDES;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(objects ${target}Objects)
  add_library(${objects} OBJECT ${sources} ${L_SOURCES})
  target_include_directories(${objects} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${L_INCLUDES})
  target_link_libraries(${objects} PUBLIC ${L_LIBS} PRIVATE ${L_PRIVATE_LIBS})
  target_precompile_headers(${objects} PRIVATE <QtCore/QtCore> <QtWidgets/QtWidgets>)
  # A dozen sources to a compiler run: each run loads the ~200 MB precompiled
  # header and instantiates the same Qt templates once instead of a dozen times.
  set_target_properties(${objects} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)

  add_library(${target} SHARED)
  target_link_libraries(${target} PUBLIC ${objects})
  ombrel_link_no_undefined(${target})

  ombrel_static_forms(static_libs ${L_LIBS})
  add_library(${target}Static STATIC $<TARGET_OBJECTS:${objects}>)
  target_include_directories(${target}Static PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${L_INCLUDES})
  target_link_libraries(${target}Static PUBLIC ${static_libs} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# ombrel_compile_separately(<sources>...)
# Sources of the current folder compiled on their own rather than together with
# the folder's other sources: their file-local names clash with another file's.
function(ombrel_compile_separately)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# ombrel_library_depends(<target> <other targets>...)
# The folder's library is built only after the given targets (generated files,
# files copied into the application folder, modules loaded at run time).
function(ombrel_library_depends target)
  add_dependencies(${target}Objects ${ARGN})
endfunction()
