# Helpers shared by every component's CMakeLists.txt.
include(GoogleTest)

option(VK_TEST_PER_CASE "Register every test case with CTest on its own (one process each) instead of one entry per test program" OFF)
option(VK_UNITY "Compile each library's and test program's sources in batches (unity build)" ON)
set(VK_UNITY_BATCH 16 CACHE STRING "Sources per batch of a unity build")
option(VK_PCH "Precompile the common standard, Qt and runtime headers per target (measured slower here; see docs/ARCHITECTURE.md)" OFF)
# With clang one precompiled header serves every library and one every test
# program: clang reads only the declarations a batch uses from it, so it
# replaces most of each batch's parsing. (GCC maps the whole header image
# into every compile, which cost more than it saved.)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(_vk_shared_pch_default ON)
else()
  set(_vk_shared_pch_default OFF)
endif()
option(VK_SHARED_PCH "Precompile the common headers once for all libraries and once for all test programs" ${_vk_shared_pch_default})

# The two hosts of the shared headers. A precompiled header is taken only by
# compiles with the same language options (position-independent code for
# libraries, executable code for programs) and with no macro defined
# differently, so each host defines only what every user has (a user may
# define more): it links what every user links (for the test programs Qt
# Core and GoogleTest, through vk_test_main and vk_add_tests), and takes only
# the include folders of the rest, whose targets would define QT_WIDGETS_LIB
# and the like for every user.
function(vk_pch_host_includes target)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/platform")
  foreach(_lib IN LISTS ARGN)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${_lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
endfunction()
if(VK_SHARED_PCH AND NOT TARGET vk_pch_libraries)
  add_library(vk_pch_libraries OBJECT "${CMAKE_CURRENT_LIST_DIR}/pch/PchHost.cpp")
  vk_pch_host_includes(vk_pch_libraries Qt6::Core Qt6::Gui Qt6::Widgets)
  target_precompile_headers(vk_pch_libraries PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_CURRENT_LIST_DIR}/pch/vk_pch.h>")
  if(VK_BUILD_TESTS)
    add_executable(vk_pch_tests "${CMAKE_CURRENT_LIST_DIR}/pch/PchHost.cpp")
    vk_pch_host_includes(vk_pch_tests Qt6::Gui Qt6::Widgets)
    target_link_libraries(vk_pch_tests PRIVATE Qt6::Core GTest::gtest GTest::gmock)
    target_compile_definitions(vk_pch_tests PRIVATE VK_PCH_HOST_MAIN)
    # (Kept out of the staged program's folder.)
    set_target_properties(vk_pch_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/pch")
    target_precompile_headers(vk_pch_tests PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_CURRENT_LIST_DIR}/pch/vk_pch_tests.h>")
    if(NOT VK_TESTS_IN_ALL)
      set_target_properties(vk_pch_tests PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
  endif()
endif()

# vk_use_pch(<target> <header>): precompile one of the shared header sets
# (cmake/pch) for the target's C++ sources, or take it from its host.
function(vk_use_pch target header)
  if(VK_SHARED_PCH)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      if(TARGET vk_pch_tests AND header STREQUAL "vk_pch_tests.h")
        target_precompile_headers(${target} REUSE_FROM vk_pch_tests)
      endif()
    else()
      target_precompile_headers(${target} REUSE_FROM vk_pch_libraries)
    endif()
  elseif(VK_PCH)
    target_precompile_headers(${target} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/pch/${header}>")
  endif()
endfunction()

# vk_use_unity(<target>): batch the target's sources into a few compiles.
# Files of one target share a translation unit then, so file-local names
# (anonymous namespaces, static functions) must be unique within a target.
function(vk_use_unity target)
  if(VK_UNITY)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VK_UNITY_BATCH})
    # A batch includes its sources, so GCC takes them for headers and warns
    # about every test fixture in an anonymous namespace; in a source file
    # that is no fault.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# vk_add_library(<name> [SHARED|STATIC] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A component library; its folder is its public include root, so callers
# write #include "vb/Error.h" for platform/vb/Error.h (platform/ and the
# project root are on every include path).
function(vk_add_library name)
  cmake_parse_arguments(A "STATIC" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(A_STATIC)
    add_library(${name} STATIC ${A_SOURCES})
  else()
    add_library(${name} SHARED ${A_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/platform")
  target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_PRIVATE_LIBS})
  vk_use_pch(${name} vk_pch.h)
  vk_use_unity(${name})
  install(TARGETS ${name} LIBRARY DESTINATION lib RUNTIME DESTINATION bin ARCHIVE DESTINATION lib)
endfunction()

# The main function of every test program (cmake/testmain): the tests, and
# then the threads that libraries left ended and checked gone before the
# leak check at exit.
if(VK_BUILD_TESTS AND NOT TARGET vk_test_main)
  add_library(vk_test_main STATIC
    "${CMAKE_CURRENT_LIST_DIR}/testmain/TestMain.cpp" "${CMAKE_CURRENT_LIST_DIR}/testmain/ThreadsAtExit.cpp")
  target_include_directories(vk_test_main PUBLIC "${CMAKE_CURRENT_LIST_DIR}/testmain")
  target_link_libraries(vk_test_main PUBLIC GTest::gtest Qt6::Core)
  if(NOT VK_TESTS_IN_ALL)
    set_target_properties(vk_test_main PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endif()

# CTest's limit for a whole test program, and for one that starts the staged
# program: each of its scripts has a limit of its own (StagedCopy::
# kScriptLimit), cut to what is left of the program's, so a hung script costs
# that test alone. A staged program gets an hour: the placement sessions,
# nine cases of up to five starts each under three window managers, took
# 1,550 to 1,770 s held to two cores that a busy loop on each kept busy, and
# ran out of the half hour they had.
set(VK_TEST_TIMEOUT 900 CACHE STRING "CTest's limit in seconds for one test program")
set(VK_STAGED_TEST_TIMEOUT 3600 CACHE STRING "CTest's limit in seconds for a test program that starts the staged program")

# vk_add_tests(<name> SOURCES ... LIBS ... [GUI] [DUTCH] [STAGED] [RELEASE_ONLY]
#              [CASES <parameter>...])
# One GoogleTest executable registered with CTest. Tests run with the
# off-screen Qt platform, a pinned C locale and a private settings folder,
# so they never touch the user's own settings. DUTCH registers the program a
# second time, as "<name>.nl_NL", with the process under LC_ALL=nl_NL.UTF-8
# as on a Dutch desktop (the C library then writes and reads a decimal
# comma), in a work folder of its own so both runs can go side by side.
# STAGED marks a program whose tests start the staged program under a
# virtual X server: it carries the label "staged" (`ctest -LE staged` runs
# the fast suite without them) and the longer limit. RELEASE_ONLY: a program
# whose tests are about the optimised program as it ships, built and run in
# a Release tree only (not under the sanitizers). CASES: the program's cases
# form one table over these parameters; each parameter gets a CTest entry of
# its own, "<name>.<parameter>", running the cases of that parameter
# (--gtest_filter=*/<parameter>), so the table's rows run side by side, each
# in a process (and so on virtual displays) of its own.
function(vk_add_tests name)
  if(NOT VK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "GUI;DUTCH;STAGED;RELEASE_ONLY" "" "SOURCES;LIBS;CASES" ${ARGN})
  if(A_RELEASE_ONLY AND NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
  endif()
  add_executable(${name} ${A_SOURCES})
  if(NOT VK_TESTS_IN_ALL)
    set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  add_dependencies(vk_tests ${name})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock vk_test_main)
  target_include_directories(${name} PRIVATE
    "${PROJECT_SOURCE_DIR}" "${PROJECT_SOURCE_DIR}/platform" "${CMAKE_CURRENT_SOURCE_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/test-bin")
  vk_use_pch(${name} vk_pch_tests.h)
  vk_use_unity(${name})
  # In a Release tree what the tests hold is the code as it ships: the
  # libraries and the staged program, optimised (the code that computes
  # lives in the libraries' sources, not in their headers). A test
  # program's own sources are compiled without optimisation, in a third of
  # the time: GoogleTest's macros expand into much code that the optimiser
  # works hard on, and test sources were most of a cold build of the tree.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release>:-O0>)
  target_compile_definitions(${name} PRIVATE
    VK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests"
    VK_SOURCE_ROOT="${PROJECT_SOURCE_DIR}"
    VK_STAGE_DIR="${VK_STAGE_DIR}")
  set(_work "${CMAKE_BINARY_DIR}/test-work/${name}")
  file(MAKE_DIRECTORY "${_work}")
  set(_env "QT_QPA_PLATFORM=offscreen;VK_REGISTRY_DIR=${_work}/registry;LC_ALL=C.UTF-8;TZ=Europe/Amsterdam")
  set(_timeout ${VK_TEST_TIMEOUT})
  set(_labels)
  if(A_STAGED)
    set(_timeout ${VK_STAGED_TEST_TIMEOUT})
    set(_labels LABELS staged)
  endif()
  # A test that runs a script under a virtual X server keeps each script
  # within what is left of this (cmake/testmain/VirtualDisplay.h).
  if(VK_TEST_PER_CASE)
    target_compile_definitions(${name} PRIVATE VK_TEST_LIMIT_SECONDS=300)
  else()
    target_compile_definitions(${name} PRIVATE VK_TEST_LIMIT_SECONDS=${_timeout})
  endif()
  if(VK_TEST_PER_CASE)
    gtest_discover_tests(${name}
      WORKING_DIRECTORY "${_work}"
      TEST_PREFIX "${name}."
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 300 ${_labels})
  elseif(A_CASES)
    foreach(case IN LISTS A_CASES)
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_brief=1 --gtest_filter=*/${case}
        WORKING_DIRECTORY "${_work}")
      # The pictures a case keeps carry its parameter in their names; each
      # entry has a registry folder of its own.
      set_tests_properties(${name}.${case} PROPERTIES TIMEOUT ${_timeout} ${_labels} ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;VK_REGISTRY_DIR=${_work}/registry.${case};LC_ALL=C.UTF-8;TZ=Europe/Amsterdam")
    endforeach()
  else()
    # One process per test program: starting an instrumented program with
    # its Qt application costs more than most of its tests, so running each
    # case in a process of its own would multiply the suite's time.
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY "${_work}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT ${_timeout} ${_labels})
    if(A_DUTCH)
      set(_nl_work "${CMAKE_BINARY_DIR}/test-work/${name}.nl_NL")
      file(MAKE_DIRECTORY "${_nl_work}")
      add_test(NAME ${name}.nl_NL COMMAND ${name} --gtest_brief=1 WORKING_DIRECTORY "${_nl_work}")
      set_tests_properties(${name}.nl_NL PROPERTIES TIMEOUT ${_timeout} ${_labels} ENVIRONMENT
        "QT_QPA_PLATFORM=offscreen;VK_REGISTRY_DIR=${_nl_work}/registry;LC_ALL=nl_NL.UTF-8;TZ=Europe/Amsterdam")
    endif()
  endif()
endfunction()

# vk_existing_targets(<out-var> <target>...): the named targets that exist,
# so a folder can link to neighbours that may not be built yet.
function(vk_existing_targets out)
  set(found)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      list(APPEND found ${t})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The test program's own main function and the tests' picture helper
# (testmain/TestPictures.h, header only), checked like every other.
vk_add_tests(vk_testmain_tests SOURCES "${CMAKE_CURRENT_LIST_DIR}/testmain/ThreadsAtExitTest.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/testmain/TestPicturesTest.cpp" LIBS Qt6::Core Qt6::Gui)
