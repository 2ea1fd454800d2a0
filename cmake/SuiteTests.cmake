# Run after a test program is linked (cmake -P): lists its GoogleTest suites and writes a CTest
# file that runs each suite in one process of the program, or each test of it in a process of
# its own for the suites named in ALONE. The CTest names are `Suite<suffix>` and
# `Suite.Test<suffix>`, listed in `zt_suite_tests` for the include file that gives them their
# properties (tests/CMakeLists.txt); each has a COST of its number of tests, so that a run
# without earlier timings starts the long suites first.
#
# Variables: EXECUTABLE, WORKING_DIR, EXTRA_ARGS (for the runs, not the listing), SUFFIX,
# ALONE (,-separated), OUT, TIMEOUT (seconds for the listing).

cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" ALONE "${ALONE}")
execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "${EXECUTABLE} could not list its tests (${result}):\n${listing}\n${errors}")
endif()

# A suite line is `Name.` (a typed suite adds `  # TypeParam = ...`); its tests follow, indented
# by two spaces (a parameterized test adds `  # GetParam() = ...`).
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #]+)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(tests_of_${suite} "")
  elseif(line MATCHES "^  ([^ #]+)" AND DEFINED suite)
    list(APPEND tests_of_${suite} "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(args "")
foreach(arg IN LISTS EXTRA_ARGS)
  string(APPEND args " [==[${arg}]==]")
endforeach()

set(content "")
set(names "")
macro(add_one name filter cost)
  string(APPEND content
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==]${args})\n"
    "set_tests_properties([==[${name}]==] PROPERTIES"
    " WORKING_DIRECTORY [==[${WORKING_DIR}]==] COST ${cost})\n")
  string(APPEND names " [==[${name}]==]")
endmacro()
foreach(suite IN LISTS suites)
  list(LENGTH tests_of_${suite} count)
  if(suite IN_LIST ALONE)
    foreach(test IN LISTS tests_of_${suite})
      add_one("${suite}.${test}${SUFFIX}" "${suite}.${test}" 1)
    endforeach()
  else()
    add_one("${suite}${SUFFIX}" "${suite}.*" ${count})
  endif()
endforeach()
string(APPEND content "set(zt_suite_tests${names})\n")
file(WRITE "${OUT}" "${content}")
