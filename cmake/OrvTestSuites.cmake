# Run by CTest before the tests (cmake/OrvBuild.cmake, orv_test): lists a test binary's cases and
# registers one CTest test per test suite, named "<binary>/<suite>", that runs the suite's cases in
# one process (--gtest_filter=<suite>.*). A sanitized test binary takes about a fifth of a CPU
# second to start and end (most of it the leak check at exit), which one process per case paid
# 2,500 times a run; the cases of a suite share a fixture and run in their order.
#
# Variables: ORV_SUITES_BINARY, ORV_SUITES_NAME, ORV_SUITES_DIR (working folder), ORV_SUITES_TIMEOUT
# (seconds a case may take), ORV_SUITES_COST (seconds a case takes, roughly), ORV_SUITES_ENV,
# ORV_SUITES_FILE (the CTest script written).

execute_process(COMMAND "${ORV_SUITES_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${ORV_SUITES_DIR}" TIMEOUT 60
  OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed)

set(script "")
if(NOT listed EQUAL 0)
  # The listing failed (a crash at start-up, a time-out): one test that runs it again and fails, so
  # the run shows it instead of losing the binary's cases.
  string(APPEND script "add_test([==[${ORV_SUITES_NAME}/ListsItsTests]==] [==[${ORV_SUITES_BINARY}]==] --gtest_list_tests)\n")
else()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_")
        list(APPEND suites "${suite}")
        set(cases_${suite} 0)
      endif()
    elseif(line MATCHES "^  ([^ #]+)" AND DEFINED cases_${suite} AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR cases_${suite} "${cases_${suite}} + 1")
    endif()
  endforeach()
  foreach(suite IN LISTS suites)
    set(cases ${cases_${suite}})
    if(cases EQUAL 0)
      continue()
    endif()
    # A hung case is still stopped: the suite may take each case's time, up to 15 minutes.
    math(EXPR timeout "${ORV_SUITES_TIMEOUT} * ${cases}")
    if(timeout GREATER 900 AND ORV_SUITES_TIMEOUT LESS 900)
      set(timeout 900)
    endif()
    math(EXPR cost "${ORV_SUITES_COST} * ${cases} + ${cases}")
    set(test "${ORV_SUITES_NAME}/${suite}")
    string(APPEND script
      "add_test([==[${test}]==] [==[${ORV_SUITES_BINARY}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ORV_SUITES_DIR}]==]"
      " TIMEOUT ${timeout} COST ${cost} ENVIRONMENT [==[${ORV_SUITES_ENV}]==])\n")
  endforeach()
endif()
file(WRITE "${ORV_SUITES_FILE}" "${script}")
