# Checks of the compiler's optimised code, run once per build tree.
#
# GCC 12 (Debian 12's compiler) at -O2 and above loses a double rounded to
# single precision and widened back when two such conversions stand side by
# side (a no-data range's Min and Max): the basic-block vectoriser pairs them
# into vector conversions, and a later fold removes the pair as if it did
# nothing. The code then compares with the unrounded value; the sanitizer
# tree (-O0) and even -O2 with the sanitizers compute it right. Where the
# check shows the fault, the optimised trees build without basic-block
# vectorisation (-fno-tree-slp-vectorize; loops are still vectorised).
string(TOUPPER "${CMAKE_BUILD_TYPE}" _vk_config)
set(_vk_opt_flags "${CMAKE_CXX_FLAGS_${_vk_config}}")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND _vk_opt_flags MATCHES "-O[1-9s]" AND NOT CMAKE_CROSSCOMPILING)
  separate_arguments(_vk_opt_list UNIX_COMMAND "${_vk_opt_flags} -ffp-contract=off")
  try_run(VK_FLOAT_ROUND_TRIP_RUN VK_FLOAT_ROUND_TRIP_BUILT
    "${CMAKE_BINARY_DIR}/compiler-checks" "${CMAKE_CURRENT_LIST_DIR}/checks/FloatRoundTrip.cpp"
    COMPILE_DEFINITIONS ${_vk_opt_list})
  if(NOT VK_FLOAT_ROUND_TRIP_BUILT)
    message(WARNING "The float round-trip check did not compile; building without the work-around")
  elseif(NOT VK_FLOAT_ROUND_TRIP_RUN EQUAL 0)
    message(STATUS "Compiler drops a float round trip of paired doubles: building with -fno-tree-slp-vectorize")
    add_compile_options(-fno-tree-slp-vectorize)
  endif()
endif()
