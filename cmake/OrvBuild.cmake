# Helpers shared by every folder's CMakeLists.txt.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)

# Build time (docs/build.md). Unity builds compile a target's sources in batches: the shared
# headers (the engine's world and query templates, fmt, glm, the standard library) are parsed and
# their templates instantiated once per batch instead of once per file, and each inline function
# and template the batch uses is compiled once. 16 files a batch cost about a fifth less CPU than 8,
# and 32 about a third less than 16 on the larger modules; the longest batch stays near two
# minutes, so 2 cores stay busy.
#
# Files of one target share a translation unit, so two files of a target must not define the same
# name at file scope, anonymous namespaces included. When a new file clashes:
#   1. the name means the same thing in both files (a module's log target, a shared constant or
#      helper): give it one home, a header of the module, and include that;
#   2. the names are different things: rename one so it says what it is, or qualify the use
#      (::testing::Message when a batched file declares orv::net::testing);
#   3. only when neither works (a macro or a third-party header that cannot share a unit), list
#      the file in ORV_UNITY_ALONE below with the reason, and it compiles on its own.
option(ORV_UNITY "Compile each library, test and benchmark binary in batches of sources (unity build)" ON)
set(ORV_UNITY_BATCH 32 CACHE STRING "Sources per unity batch")

# Files that compile on their own (last resort, see above): path from the source root, and why.
set(ORV_UNITY_ALONE
)

# Shared game libraries in the sanitized trees (the test tree and the fuzzing campaign's). Linked
# statically, each of some 80 test binaries carried its own copy of every library it reaches: a
# test tree was 13 to 16 GB, mostly test executables of 100 to 200 MB, and their links wrote all of
# it again. Shared, each library is linked once into build/<tree>/lib and a test binary holds only
# its own code. The release and ThreadSanitizer trees link statically (docs/build.md).
option(ORV_SHARED_LIBS "Link the game libraries as shared libraries (default in the sanitized trees)" ${ORV_SANITIZE})
if(ORV_SHARED_LIBS)
  set(ORV_LIBRARY_KIND SHARED)
  # One folder for them all, so a program's run path names one folder rather than a hundred the
  # loader searches in turn for each library.
  set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
else()
  set(ORV_LIBRARY_KIND STATIC)
endif()

# orv_build_time(target): the build-time properties every target made by the functions below gets.
function(orv_build_time target)
  if(NOT ORV_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ORV_UNITY_BATCH})
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${source})
    if(rel IN_LIST ORV_UNITY_ALONE)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
endfunction()

# Precompiled headers, in the sanitized clang tree only: every library reuses one header compiled
# once (cmake/precompiled/common.hpp: the standard library), every test binary another (the same
# with GoogleTest), every benchmark a third (with Google Benchmark, compiled without sanitizers as
# they are), instead of each batch parsing them again. They hold nothing a file would not include
# itself: fmt, glm, GoogleMock and the project's headers stay with the files that include them, so
# a missing include fails here as in a plain tree (docs/build.md). A precompiled header only fits
# sources compiled with the same language options, so the sources at -O2 and the libraries under
# fuzzing coverage go without. The release and ThreadSanitizer trees build without them.
option(ORV_PCH "Reuse precompiled headers in the sanitized clang tree" ON)
if(ORV_PCH AND ORV_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(ORV_PCH_ON TRUE)
else()
  set(ORV_PCH_ON FALSE)
endif()

# orv_test_objects(target): how the test binaries' own code compiles in the sanitized tree: no line
# tables and no alignment check, which took two fifths of a test batch's CPU time (docs/build.md);
# a failing check still names the test, and the libraries under test keep both. Its memory checks
# are calls into AddressSanitizer's runtime rather than inline code: the same checks, in smaller
# objects that compile faster (the tests' time is spent in the libraries they test).
function(orv_test_objects target)
  if(ORV_SANITIZE)
    target_compile_options(${target} PRIVATE -g0)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      target_compile_options(${target} PRIVATE -fno-sanitize=alignment "SHELL:-mllvm -asan-instrumentation-with-call-threshold=0")
    endif()
  endif()
endfunction()

# orv_alignment_check(target): in the sanitized clang tree, whether a library keeps
# UndefinedBehaviorSanitizer's alignment check, about a fifth of its objects' CPU time (docs/build.md).
# A misaligned load only comes from a pointer cast to a wider type, and only the engine and the
# readers of outside bytes (net, orv, assets) cast pointers: they keep the check. The game modules
# above them hold typed values; tools/check_modules.py (which reads this list) fails a game module
# that casts a pointer to anything but bytes, so the rule cannot go stale.
set(ORV_ALIGNMENT_CHECKED engine net orv assets)
function(orv_alignment_check target)
  if(NOT ORV_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  if(rel MATCHES "^\\.\\.")
    return()  # outside src/ (the test fixtures): checked
  endif()
  string(REGEX REPLACE "/.*" "" module "${rel}")
  if(NOT module IN_LIST ORV_ALIGNMENT_CHECKED)
    target_compile_options(${target} PRIVATE -fno-sanitize=alignment)
  endif()
endfunction()

# orv_precompiled(target donor): the target reuses the donor's precompiled header.
function(orv_precompiled target donor)
  if(ORV_PCH_ON)
    target_precompile_headers(${target} REUSE_FROM ${donor})
  endif()
endfunction()

# orv_precompiled_donor(name header [LINKS ...] [TEST_OBJECTS]): the target that compiles a
# shared header. It compiles with the definitions its users compile with: glm's settings, as the
# engine's core gives them (taken from its properties: linking it would make a cycle, the core
# being one of the users), and those of the LINKS (imported targets: fmt, GoogleTest).
# TEST_OBJECTS compiles it as the test binaries' own code compiles, BENCH_OBJECTS as the benchmarks'.
function(orv_precompiled_donor name header)
  cmake_parse_arguments(A "TEST_OBJECTS;BENCH_OBJECTS" "" "LINKS" ${ARGN})
  if(NOT ORV_PCH_ON)
    return()
  endif()
  add_library(${name} OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled/donor.cpp)
  target_link_libraries(${name} PRIVATE ${A_LINKS})
  target_compile_definitions(${name} PRIVATE $<TARGET_PROPERTY:orv_engine_core,INTERFACE_COMPILE_DEFINITIONS>)
  if(A_TEST_OBJECTS)
    orv_test_objects(${name})
  endif()
  if(A_BENCH_OBJECTS)
    orv_bench_objects(${name})
  endif()
  target_precompile_headers(${name} PRIVATE ${header})
endfunction()

# orv_optimised_in_test_tree(source...): in the sanitized test tree, these sources of the current
# folder compile at -O2 (the sanitizers still check them), each on its own outside the batches.
# For the few paths a sanitized client runs thousands of times a frame, which at -O0 cost the
# end-to-end tests seconds each, and the few the suite runs millions of times (the path search, the
# demo's picture painting); everything else stays at -O0, which compiles fastest. glm's
# functions are forced inline there: the optimiser left calls to its matrix products, and the
# linker bound those to a copy compiled at -O0 in another object.
function(orv_optimised_in_test_tree)
  if(ORV_SANITIZE)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS -O2 COMPILE_DEFINITIONS GLM_FORCE_INLINE
                                                   SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# orv_add_subdirs(): adds every direct subfolder of the current folder that has a CMakeLists.txt,
# in name order, so a new module only needs its own folder.
function(orv_add_subdirs)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# orv_library(name [DEPS ...] [PKG ...]): a library (static, or shared under ORV_SHARED_LIBS) from
# every .cpp below the current folder. PKG names pkg-config modules whose flags become public.
function(orv_library name)
  cmake_parse_arguments(A "" "" "DEPS;PKG" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} ${ORV_LIBRARY_KIND} ${sources})
    orv_build_time(${name})
    orv_precompiled(${name} orv_pch_common)
    orv_alignment_check(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${A_DEPS})
    set(vis PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${A_DEPS})
    set(vis INTERFACE)
  endif()
  foreach(pkg IN LISTS A_PKG)
    string(MAKE_C_IDENTIFIER "PKG_${pkg}" var)
    pkg_check_modules(${var} REQUIRED IMPORTED_TARGET ${pkg})
    target_link_libraries(${name} ${vis} PkgConfig::${var})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ORV_LIBRARIES ${name})
endfunction()

# orv_test(name [EACH_CASE] [SUBFOLDERS] [TIMEOUT s] [COST c] [DEPS ...]): one GoogleTest binary from
# every .cpp in the current folder (SUBFOLDERS: and below it, for a module whose tests mirror its
# folders). When CTest runs, each group of a few consecutive test suites of it becomes one CTest
# test, "<name>/<suite>+<suite>...", running their cases in one process (the output names a failing
# case; ctest -R <suite> finds it);
# EACH_CASE registers every case as its own test instead (the end-to-end runs, each minutes long).
# TIMEOUT is the seconds one case may take. COST (seconds one case takes, roughly) makes CTest start
# the long ones first, so they do not run on alone at the end; a tree that has run the suite before
# orders by its own times.
function(orv_test name)
  cmake_parse_arguments(A "EACH_CASE;SUBFOLDERS" "TIMEOUT;COST" "DEPS" ${ARGN})
  if(A_SUBFOLDERS)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT sources)
    message(STATUS "orv_test(${name}): no sources yet, skipped")
    return()
  endif()
  add_executable(${name} ${sources})
  orv_build_time(${name})
  orv_test_objects(${name})
  orv_precompiled(${name} orv_pch_tests)
  target_link_libraries(${name} PRIVATE ${A_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  if(ORV_SANITIZE)
    # The test tree links each binary once and runs it there: the old ELF hash table beside the GNU
    # one (every exported symbol twice) and a build id hashed over the whole output were a tenth of
    # a link's CPU time, paid by some 120 binaries.
    target_link_options(${name} PRIVATE -Wl,--hash-style=gnu -Wl,--build-id=none)
  endif()
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 120)
  endif()
  if(NOT A_COST)
    set(A_COST 0)
  endif()
  # One variable only: test discovery splits a list at its semicolons and keeps the first item.
  # The sources' folder tells tests where tools/ lives (__FILE__ is relative under ccache's base
  # folder); scripts/test also exports it, with the silent audio driver.
  set(env "ORV_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # The cases are listed when the binary is linked, as part of its link step: listed when CTest
  # starts, the ~80 sanitized binaries took 11 to 22 s of one core before the first test ran, while
  # the build's steps spread over every core.
  if(A_EACH_CASE)
    # Listing a sanitized binary's tests can take more than the default 5 s on a busy machine.
    gtest_discover_tests(${name} DISCOVERY_MODE POST_BUILD DISCOVERY_TIMEOUT 60
      PROPERTIES TIMEOUT ${A_TIMEOUT} COST ${A_COST} ENVIRONMENT "${env}")
    return()
  endif()
  # One CTest test per group of test suites (cmake/OrvTestSuites.cmake). A list older than the
  # binary, this include file or the script (a binary relinked outside its target, a test's time-out
  # changed, a tree made before) is made again when CTest starts.
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites")
  set(list_args
    "-DORV_SUITES_BINARY=$<TARGET_FILE:${name}>" "-DORV_SUITES_NAME=${name}"
    "-DORV_SUITES_DIR=${CMAKE_CURRENT_BINARY_DIR}" "-DORV_SUITES_TIMEOUT=${A_TIMEOUT}"
    "-DORV_SUITES_COST=${A_COST}" "-DORV_SUITES_ENV=${env}" "-DORV_SUITES_FILE=${base}_tests.cmake")
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND ${CMAKE_COMMAND} ${list_args} -P ${CMAKE_SOURCE_DIR}/cmake/OrvTestSuites.cmake
    VERBATIM)
  string(CONCAT include_content
    "if(NOT EXISTS \"$<TARGET_FILE:${name}>\")\n"
    "  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)\n"
    "  return()\n"
    "endif()\n"
    "if(NOT EXISTS \"${base}_tests.cmake\" OR\n"
    "   NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"$<TARGET_FILE:${name}>\" OR\n"
    "   NOT \"${base}_tests.cmake\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\" OR\n"
    "   NOT \"${base}_tests.cmake\" IS_NEWER_THAN [==[${CMAKE_SOURCE_DIR}/cmake/OrvTestSuites.cmake]==])\n"
    "  set(ORV_SUITES_BINARY [==[$<TARGET_FILE:${name}>]==])\n"
    "  set(ORV_SUITES_NAME [==[${name}]==])\n"
    "  set(ORV_SUITES_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "  set(ORV_SUITES_TIMEOUT ${A_TIMEOUT})\n"
    "  set(ORV_SUITES_COST ${A_COST})\n"
    "  set(ORV_SUITES_ENV [==[${env}]==])\n"
    "  set(ORV_SUITES_FILE [==[${base}_tests.cmake]==])\n"
    "  include([==[${CMAKE_SOURCE_DIR}/cmake/OrvTestSuites.cmake]==])\n"
    "endif()\n"
    "include([==[${base}_tests.cmake]==])\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${include_content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# orv_bench_objects(target): the test tree only builds the benchmarks, so they keep compiling and
# linking; scripts/bench runs them from its own optimised tree. Their own code needs no checks and
# no line tables.
function(orv_bench_objects target)
  if(ORV_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all -g0)
  endif()
endfunction()

# orv_bench(name [DEPS ...]): a Google Benchmark binary from bench/<name>.cpp-style sources.
function(orv_bench name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  orv_build_time(${name})
  target_link_libraries(${name} PRIVATE ${A_DEPS} benchmark::benchmark benchmark::benchmark_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/bench)
  orv_bench_objects(${name})
  orv_precompiled(${name} orv_pch_bench)
  add_dependencies(benches ${name})
endfunction()

# orv_shaders(target shader...): compiles GLSL to SPIR-V with glslc and makes each available as
# #include "shaders/<file>.spv.inc" (a list of 32-bit words) to the target's sources. Shaders may
# #include GLSL files by their path from src/ ("engine/render/scene/shaders/standard.glsl").
function(orv_shaders target)
  find_program(GLSLC glslc REQUIRED)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  set(outputs)
  foreach(src IN LISTS ARGN)
    get_filename_component(file ${src} NAME)
    set(out ${out_dir}/shaders/${file}.spv.inc)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/shaders
      COMMAND ${GLSLC} --target-env=vulkan1.3 -O -mfmt=num -I ${CMAKE_SOURCE_DIR}/src -MD -MF ${out}.d -o ${out} ${CMAKE_CURRENT_SOURCE_DIR}/${src}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${src}
      DEPFILE ${out}.d
      COMMENT "glslc ${src}" VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${target}_shaders DEPENDS ${outputs})
  add_dependencies(${target} ${target}_shaders)
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
