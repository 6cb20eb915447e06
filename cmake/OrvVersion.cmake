# orv_version_header(target): makes "build_version.hpp" (ORV_BUILD_DESCRIBE, ORV_PROJECT_VERSION)
# available to the target's sources, refreshed on every build and rewritten only when it changes.
include_guard(GLOBAL)

function(orv_version_header target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/version)
  set(header ${dir}/build_version.hpp)
  add_custom_target(${target}_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${header}
            -DPROJECT_VERSION=${PROJECT_VERSION} -P ${CMAKE_SOURCE_DIR}/cmake/OrvVersionScript.cmake
    BYPRODUCTS ${header}
    COMMENT "Checking the build's version line"
    VERBATIM)
  add_dependencies(${target} ${target}_version)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
