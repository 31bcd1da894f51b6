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

# ombrel_library(<target> [LIBS <libs>...] [SOURCES <extra sources>...])
# A static library of one source folder: every .cpp/.h of the folder (not its
# sub-folders) plus SOURCES, with the Qt headers precompiled.
function(ombrel_library target)
  cmake_parse_arguments(L "" "" "LIBS;SOURCES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources} ${L_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${L_LIBS})
  target_precompile_headers(${target} PRIVATE <QtCore/QtCore> <QtWidgets/QtWidgets>)
endfunction()
