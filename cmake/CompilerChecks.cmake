# Checks of the compiler's optimised code, run at configure time.
#
# GCC 12 (Debian 12's compiler) at -O2 and above loses a double rounded to
# single precision and widened back when two such conversions stand side by
# side (a no-data range's Min and Max): the basic-block vectoriser pairs them
# into vector conversions, and a later fold removes the pair as if it did
# nothing. The code then compares with the unrounded value; the sanitizer
# tree (-O0) and even -O2 with the sanitizers compute it right. Where the
# check shows the fault, the tree builds without basic-block vectorisation
# (-fno-tree-slp-vectorize; loops are still vectorised). The hill shade keeps
# its no-data bounds in the type it compares in (map/gridrender/HillShade.cpp,
# HillShadeRange), so it no longer depends on this flag; the flag guards the
# rest of the code against the same pattern.
#
# The check compiles its probe with the flags a compile of the tree really
# gets: CMAKE_CXX_FLAGS (which holds CXXFLAGS from the environment, as
# distributions package with an empty or "None" build type) followed by the
# flags of each configuration: the build type's on a single-configuration
# generator, every configuration's on a multi-configuration one. Any
# optimisation level is checked (-O, -O2, -O3, -Os, -Ofast, ...): a level
# without the vectoriser simply passes. The answer is cached under a key made
# of the compiler (its identity, version, real path and time stamp) and the
# flags, so a changed compiler or changed flags are checked again.
#
# vk_float_round_trip_faulty(<out-var> <flags>): TRUE when the probe built
# with the flags computes wrong.
function(vk_float_round_trip_faulty out flags)
  get_filename_component(_compiler "${CMAKE_CXX_COMPILER}" REALPATH)
  file(TIMESTAMP "${_compiler}" _stamp "%Y%m%d%H%M%S" UTC)
  string(MD5 _key "${CMAKE_CXX_COMPILER_ID};${CMAKE_CXX_COMPILER_VERSION};${_compiler};${_stamp};${flags}")
  string(SUBSTRING "${_key}" 0 12 _key)
  set(_cached VK_FLOAT_ROUND_TRIP_FAULTY_${_key})
  if(DEFINED CACHE{${_cached}})
    set(${out} ${${_cached}} PARENT_SCOPE)
    return()
  endif()
  separate_arguments(_list UNIX_COMMAND "${flags}")
  try_run(_run _built
    "${CMAKE_BINARY_DIR}/compiler-checks/${_key}" "${VK_COMPILER_CHECKS_DIR}/checks/FloatRoundTrip.cpp"
    COMPILE_DEFINITIONS ${_list}
    COMPILE_OUTPUT_VARIABLE _output)
  if(NOT _built)
    # A probe that does not build says nothing about the optimiser; building
    # on without the work-around is then the only choice, but never silently.
    # Not cached, so the next configure checks again.
    message(WARNING "The float round-trip check did not compile with \"${flags}\"; building without the work-around:\n${_output}")
    set(${out} FALSE PARENT_SCOPE)
    return()
  endif()
  if(_run EQUAL 0)
    set(_faulty FALSE)
  else()
    set(_faulty TRUE)
  endif()
  set(${_cached} ${_faulty} CACHE INTERNAL "Float round-trip check for this compiler and these flags")
  set(${out} ${_faulty} PARENT_SCOPE)
endfunction()

set(VK_COMPILER_CHECKS_DIR "${CMAKE_CURRENT_LIST_DIR}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CROSSCOMPILING)
  get_property(_vk_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(_vk_multi_config)
    set(_vk_configs ${CMAKE_CONFIGURATION_TYPES})
  else()
    # One pass with the build type, which may be empty (a list of one empty
    # element is no list to foreach, hence the marker).
    set(_vk_configs "${CMAKE_BUILD_TYPE}")
    if(_vk_configs STREQUAL "")
      set(_vk_configs "<none>")
    endif()
  endif()
  foreach(_vk_config IN LISTS _vk_configs)
    if(_vk_config STREQUAL "<none>")
      set(_vk_config "")
    endif()
    string(TOUPPER "${_vk_config}" _vk_upper)
    set(_vk_flags "${CMAKE_CXX_FLAGS}")
    if(_vk_upper)
      string(APPEND _vk_flags " ${CMAKE_CXX_FLAGS_${_vk_upper}}")
    endif()
    string(APPEND _vk_flags " -ffp-contract=off")
    string(STRIP "${_vk_flags}" _vk_flags)
    vk_float_round_trip_faulty(_vk_faulty "${_vk_flags}")
    if(_vk_faulty)
      if(_vk_config STREQUAL "")
        set(_vk_name "the build's flags")
      else()
        set(_vk_name "${_vk_config}")
      endif()
      message(STATUS "Compiler drops a float round trip of paired doubles (${_vk_name}: ${_vk_flags}): building with -fno-tree-slp-vectorize")
      if(_vk_multi_config)
        add_compile_options($<$<CONFIG:${_vk_config}>:-fno-tree-slp-vectorize>)
      else()
        add_compile_options(-fno-tree-slp-vectorize)
      endif()
    endif()
  endforeach()
endif()
