# QtTest programs registered with CTest.
#
# Every test runs offscreen, with its own HOME and XDG folders under the build
# tree, so that no test touches the real user's settings, data or instrument state.

# _ombrel_register_test(<target> [DISPLAY] [WINDOW_MANAGER] [SCREEN <width>x<height>] [LATE_THREAD_EXIT])
# SCREEN: the test, named <target>_<width>x<height>, runs on an X display of
# that size, which it finds named in OMBREL_TEST_SCREEN.
# WINDOW_MANAGER: on an X display with openbox running (OMBREL_TEST_WINDOW_MANAGER
# tells the program so).
# LATE_THREAD_EXIT: the test, named <target>_lateThreadExit, runs with the
# program's threads ending as late as they can (sanitized builds only).
function(_ombrel_register_test target)
  cmake_parse_arguments(R "DISPLAY;WINDOW_MANAGER;LATE_THREAD_EXIT" "SCREEN" "" ${ARGN})
  set(name ${target})
  if(R_LATE_THREAD_EXIT)
    set(name ${target}_lateThreadExit)
  endif()
  set(screen 1280x1024)
  if(R_SCREEN)
    set(name ${target}_${R_SCREEN})
    set(screen ${R_SCREEN})
    set(R_DISPLAY TRUE)
  endif()
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  if(R_WINDOW_MANAGER)
    set(R_DISPLAY TRUE)
  endif()
  if(R_DISPLAY)
    # A real X display of its own (the web view does not run offscreen).
    find_program(OMBREL_XVFB_RUN xvfb-run REQUIRED)
    set(program $<TARGET_FILE:${target}>)
    if(R_WINDOW_MANAGER)
      find_program(OMBREL_OPENBOX openbox REQUIRED)
      set(program ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager ${OMBREL_OPENBOX} ${program})
    endif()
    add_test(NAME ${name} COMMAND ${OMBREL_XVFB_RUN} -a -s "-screen 0 ${screen}x24" ${program})
  else()
    add_test(NAME ${name} COMMAND ${target})
  endif()
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_DATA_HOME=${home}/.local/share;XDG_CACHE_HOME=${home}/.cache;XDG_RUNTIME_DIR=${home}/.runtime;OMBREL_SIM_STATE=${home}/sim-state.json"
    TIMEOUT 300)
  # Tests talk to servers on 127.0.0.1 only: no proxy of the machine applies.
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
    "http_proxy=unset:" "https_proxy=unset:" "HTTP_PROXY=unset:" "HTTPS_PROXY=unset:"
    "all_proxy=unset:" "ALL_PROXY=unset:" "no_proxy=unset:" "NO_PROXY=unset:")
  if(OMBREL_SANITIZE)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    # Sanitized code runs six to eight times slower: the longest fault tables
    # (the sweeps, tst_UnconfirmedCharacterisations*: some 150 s each
    # unsanitized) need far more than the usual limit there. QtTest gives
    # each row of a test function five minutes of its own (the lamp
    # characterisation's longest rows pass that when sanitized on a busy
    # machine): a row may take as long as the whole program.
    set(limit 2400)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${limit})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "QTEST_FUNCTION_TIMEOUT=${limit}000")
  endif()
  if(R_LATE_THREAD_EXIT)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LD_PRELOAD=${OMBREL_LATE_THREAD_EXIT_PRELOAD}")
  endif()
  if(R_DISPLAY)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:xcb")
  endif()
  if(R_SCREEN)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "OMBREL_TEST_SCREEN=${R_SCREEN}")
  endif()
  file(MAKE_DIRECTORY ${home}/.runtime)
  file(CHMOD ${home}/.runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# ombrel_add_qtest(<name> SOURCES <files>... [LIBS <libs>...] [DISPLAY] [WINDOW_MANAGER] [SCREENS <width>x<height>...])
# DISPLAY: the test runs under xvfb-run on a real X display instead of offscreen.
# WINDOW_MANAGER: as DISPLAY, with openbox managing the display's windows.
# SCREENS: the program runs once on an X display of each size, as the tests
# <name>_<width>x<height>.
function(ombrel_add_qtest name)
  cmake_parse_arguments(T "DISPLAY;WINDOW_MANAGER" "" "SOURCES;LIBS;SCREENS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
  if(OMBREL_SANITIZE)
    target_link_libraries(${name} PRIVATE OmbrelLeakCheckAtExit)
  endif()
  target_compile_definitions(${name} PRIVATE OMBREL_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  if(T_SCREENS)
    foreach(screen IN LISTS T_SCREENS)
      _ombrel_register_test(${name} SCREEN ${screen})
    endforeach()
  elseif(T_WINDOW_MANAGER)
    _ombrel_register_test(${name} WINDOW_MANAGER)
  elseif(T_DISPLAY)
    _ombrel_register_test(${name} DISPLAY)
  else()
    _ombrel_register_test(${name})
  endif()
endfunction()

# ombrel_add_late_thread_exit_test(<target>)
# In a sanitized build, <target> runs once more as <target>_lateThreadExit,
# each of its threads held at its very end until libQt5Core is being
# finalized: the leak check must not take a Qt thread that ends that late,
# after its QThread was waited for, for a leak.
function(ombrel_add_late_thread_exit_test target)
  if(OMBREL_SANITIZE)
    _ombrel_register_test(${target} LATE_THREAD_EXIT)
    add_dependencies(${target} OmbrelLateThreadExit)
  endif()
endfunction()

# ombrel_add_qtests(LIBS <libs>...)
# One test program for each tst_<name>.cpp of the current folder that no
# explicit ombrel_add_qtest() call has already made.
function(ombrel_add_qtests)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(name ${src} NAME_WE)
    if(NOT TARGET ${name})
      ombrel_add_qtest(${name} SOURCES ${src} LIBS ${T_LIBS})
    endif()
  endforeach()
endfunction()
