# Run when a test binary is linked, and by CTest for a list older than its binary (cmake/OrvBuild.cmake,
# orv_test): lists a test binary's cases and
# registers one CTest test per group of consecutive test suites, named "<binary>/<suite>+<suite>...",
# that runs the group's cases in one process (--gtest_filter=<suite>.*:<suite>.*); ctest -R finds a
# suite by its name still. A sanitized test binary takes about a fifth of a CPU second to start and
# end (most of it the leak check at exit), which one process per case paid 2,500 times a run and
# one process per suite 1,300 times; the cases of a suite share a fixture and run in their order.
# A group ends after ORV_SUITES_PER_PROCESS suites or ORV_SUITES_CASES_PER_PROCESS cases, so the
# long binaries still spread over the cores.
#
# Variables: ORV_SUITES_BINARY, ORV_SUITES_NAME, ORV_SUITES_DIR (working folder), ORV_SUITES_TIMEOUT
# (seconds a case may take), ORV_SUITES_COST (seconds a case takes, roughly), ORV_SUITES_ENV,
# ORV_SUITES_FILE (the CTest script written).

set(ORV_SUITES_PER_PROCESS 8)
set(ORV_SUITES_CASES_PER_PROCESS 60)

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
  # Consecutive suites in groups: "groups" holds each group's suites joined by "+".
  set(groups "")
  set(group "")
  set(group_suites 0)
  set(group_cases 0)
  foreach(suite IN LISTS suites)
    if(cases_${suite} EQUAL 0)
      continue()
    endif()
    if(group_suites GREATER 0 AND (group_suites GREATER_EQUAL ORV_SUITES_PER_PROCESS OR
                                   group_cases GREATER_EQUAL ORV_SUITES_CASES_PER_PROCESS))
      list(APPEND groups "${group}")
      set(group "")
      set(group_suites 0)
      set(group_cases 0)
    endif()
    if(group_suites GREATER 0)
      string(APPEND group "+")
    endif()
    string(APPEND group "${suite}")
    math(EXPR group_suites "${group_suites} + 1")
    math(EXPR group_cases "${group_cases} + ${cases_${suite}}")
  endforeach()
  if(group_suites GREATER 0)
    list(APPEND groups "${group}")
  endif()
  foreach(group IN LISTS groups)
    string(REPLACE "+" ";" group_list "${group}")
    set(cases 0)
    set(filter "")
    foreach(suite IN LISTS group_list)
      math(EXPR cases "${cases} + ${cases_${suite}}")
      if(NOT filter STREQUAL "")
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${suite}.*")
    endforeach()
    # A hung case is still stopped: the group may take each case's time, up to 15 minutes.
    math(EXPR timeout "${ORV_SUITES_TIMEOUT} * ${cases}")
    if(timeout GREATER 900 AND ORV_SUITES_TIMEOUT LESS 900)
      set(timeout 900)
    endif()
    math(EXPR cost "${ORV_SUITES_COST} * ${cases} + ${cases}")
    set(test "${ORV_SUITES_NAME}/${group}")
    string(APPEND script
      "add_test([==[${test}]==] [==[${ORV_SUITES_BINARY}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${ORV_SUITES_DIR}]==]"
      " TIMEOUT ${timeout} COST ${cost} ENVIRONMENT [==[${ORV_SUITES_ENV}]==])\n")
  endforeach()
endif()
file(WRITE "${ORV_SUITES_FILE}" "${script}")
