# orv_version_header(target): makes "build_version.hpp" (ORV_BUILD_NUMBER, ORV_CLIENT_VERSION_0..2,
# ORV_BUILD_COMMIT) available to the target's sources, refreshed on every build and rewritten only
# when it changes. The number and the version come from the top CMakeLists.txt, the commit from
# ORV_BUILD_COMMIT or else the git checkout.
include_guard(GLOBAL)

function(orv_version_header target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated/version)
  set(header ${dir}/build_version.hpp)
  add_custom_target(${target}_version
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DOUTPUT=${header}
            -DBUILD_NUMBER=${ORV_BUILD_NUMBER} -DBUILD_COMMIT=${ORV_BUILD_COMMIT}
            -DVERSION_0=${PROJECT_VERSION_MAJOR} -DVERSION_1=${PROJECT_VERSION_MINOR} -DVERSION_2=${PROJECT_VERSION_PATCH}
            -P ${CMAKE_SOURCE_DIR}/cmake/OrvVersionScript.cmake
    BYPRODUCTS ${header}
    COMMENT "Checking the build's identity"
    VERBATIM)
  add_dependencies(${target} ${target}_version)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
