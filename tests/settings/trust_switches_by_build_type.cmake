# cmake -DORV_SOURCE=<root> -P trust_switches_by_build_type.cmake: the build types that a player's
# tree has get no trust switches; the Debug tree of the suite and of developers gets them.
cmake_minimum_required(VERSION 3.25)
include(${ORV_SOURCE}/cmake/OrvTrustSwitches.cmake)
foreach(type IN ITEMS Debug Release RelWithDebInfo MinSizeRel "")
  orv_trust_switches_default("${type}" got)
  set(want OFF)
  if(type STREQUAL "Debug")
    set(want ON)
  endif()
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "a tree of build type '${type}' gets ORV_TRUST_SWITCHES=${got}, not ${want}")
  endif()
endforeach()
# scripts/run builds a player's tree: a Release tree that does not ask for the switches.
file(READ ${ORV_SOURCE}/scripts/run run)
if(run MATCHES "ORV_TRUST_SWITCHES=ON" OR NOT run MATCHES "-DCMAKE_BUILD_TYPE=Release")
  message(FATAL_ERROR "scripts/run's tree must be a Release tree without the trust switches")
endif()
