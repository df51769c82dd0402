# The kinds of target that the project has.

include(GoogleTest)
option(ORVANE_THREADED_TESTS_ONLY "Build only the test programs that are labelled as threaded" OFF)

add_library(orvane-common INTERFACE)
target_include_directories(orvane-common INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
target_compile_definitions(orvane-common INTERFACE GLM_FORCE_CTOR_INIT GLM_FORCE_XYZW_ONLY)
target_link_libraries(orvane-common INTERFACE Boost::headers fmt::fmt glm::glm Threads::Threads)

# Only headers that never change are precompiled, so that no edit of ours rebuilds everything.
set(ORVANE_STABLE_HEADERS
    <algorithm> <array> <atomic> <cmath> <coroutine> <cstdint> <deque> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <ranges> <set> <span> <string> <string_view> <thread> <typeindex>
    <unordered_map> <unordered_set> <variant> <vector>
    <boost/describe/enum.hpp> <boost/describe/enumerators.hpp> <boost/mp11/algorithm.hpp>
    <boost/preprocessor/seq/for_each.hpp> <boost/preprocessor/variadic/to_seq.hpp>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(orvane_precompiled_header target)
    add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/cmake/Precompiled.cpp)
    target_link_libraries(${target} PUBLIC orvane-common)
    target_precompile_headers(${target} PRIVATE ${ORVANE_STABLE_HEADERS} ${ARGN})
endfunction()

orvane_precompiled_header(orvane-pch)
orvane_precompiled_header(orvane-test-pch <gtest/gtest.h> <gmock/gmock.h>)
target_link_libraries(orvane-test-pch PUBLIC GTest::gmock)
# Optimising assertion macros takes far longer than running them.
target_compile_options(orvane-test-pch PRIVATE -O0)

# Gives a target the common settings. Its types enter the registry under `libraryName`.
function(orvane_configure target libraryName)
    target_link_libraries(${target} PUBLIC orvane-common)
    target_compile_definitions(${target} PRIVATE ORVANE_LIBRARY="${libraryName}")
    target_precompile_headers(${target} REUSE_FROM orvane-pch)
endfunction()

# A shared library whose folders add their own files with target_sources().
function(orvane_library target libraryName)
    add_library(${target} SHARED)
    orvane_configure(${target} ${libraryName})
    target_link_options(${target} PRIVATE LINKER:-z,defs)

    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} *.h)
    list(TRANSFORM headers REPLACE "/[^/]*$" "" OUTPUT_VARIABLE folders)
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        orvane_type_list(${target} ${folder})
    endforeach()
endfunction()

# Adds the source file in which the described classes of a folder's headers enter the type registry: it includes
# every header of the folder that names `ORVANE_TYPE(`.
function(orvane_type_list target folder)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.h)
    list(SORT headers)
    set(list ${PROJECT_BINARY_DIR}/generated/${folder}/TypeList.cpp)
    set(script ${PROJECT_SOURCE_DIR}/cmake/TypeList.cmake)
    # Rewritten only when a header of the folder comes or goes, so that either makes the list anew; a header
    # that changes does so by itself.
    set(headerList ${PROJECT_BINARY_DIR}/generated/${folder}/TypeList.headers)
    string(REPLACE ";" "\n" headerNames "${headers}")
    file(CONFIGURE OUTPUT ${headerList} CONTENT "${headerNames}\n")
    add_custom_command(OUTPUT ${list} DEPENDS ${headers} ${headerList} ${script}
        COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${folder} -DOUTPUT=${list} -P ${script})
    target_sources(${target} PRIVATE ${list})
endfunction()

# orvane_test(<program> [THREADED | PLANTED] [LIBRARY_NAME <name>] SOURCES <file>... [LINK <target>...])
# Every test case runs in a process of its own. THREADED programs also run under the thread sanitizer. A
# PLANTED program holds faults on purpose: its cases are not tests of their own, and a script runs it and
# expects them to fail. Its name does not end in "-tests", since every program that does is also run whole
# and must pass.
function(orvane_test target)
    cmake_parse_arguments(TEST "THREADED;PLANTED" "LIBRARY_NAME" "SOURCES;LINK" ${ARGN})
    if(NOT TEST_LIBRARY_NAME)
        set(TEST_LIBRARY_NAME Orvane.Tests)
    endif()

    add_executable(${target} ${TEST_SOURCES})
    orvane_configure(${target} ${TEST_LIBRARY_NAME})
    target_link_libraries(${target} PRIVATE ${TEST_LINK} orvane-test-support GTest::gmock_main)
    target_compile_options(${target} PRIVATE -O0)
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON PRECOMPILE_HEADERS_REUSE_FROM orvane-test-pch)
    add_dependencies(${target} orvane-test-pch)

    if(TEST_PLANTED)
        return()
    elseif(TEST_THREADED)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES LABELS threaded)
    elseif(ORVANE_THREADED_TESTS_ONLY)
        set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    else()
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120)
    endif()
endfunction()
