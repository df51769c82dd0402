# Every header compiles on its own, without the precompiled header and without what an includer happens to
# include: `orvane-headers` holds one unit per header of the three libraries, and `orvane-program-headers` one per
# header of the programs, the tests, the sample, the benchmarks and the tools. A library header is compiled as the
# type list of any folder that includes it sees it, with every described class declared, so that a field whose
# type is still incomplete at the end of the header fails here.
# `ORVANE_ALL_HEADERS` is one unit that includes every library header, for a test program to link, so that a name
# defined twice in one namespace fails the build.

function(orvane_header_units target)
    set(units)
    foreach(header IN LISTS ARGN)
        set(unit ${PROJECT_BINARY_DIR}/headers/${header}.cpp)
        set(text "#include \"${header}\"\n")
        if(header MATCHES "^(engine|kernel|game)/")
            set(text "#define ORVANE_TYPE_LIST\n${text}")
        endif()
        file(CONFIGURE OUTPUT ${unit} CONTENT "${text}")
        list(APPEND units ${unit})
    endforeach()
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${units})
    # What the libraries give their users, without waiting for them to be built.
    target_link_libraries(${target} PRIVATE orvane-common protobuf::libprotobuf)
    target_compile_definitions(${target} PRIVATE ORVANE_LIBRARY="Orvane.Headers")
    # Only the text is checked; code generation would add nothing.
    target_compile_options(${target} PRIVATE -O0 -g0)
    add_dependencies(${target} orvane-kernel-messages)
endfunction()

file(GLOB_RECURSE ORVANE_LIBRARY_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/kernel/*.h ${PROJECT_SOURCE_DIR}/game/*.h)
list(SORT ORVANE_LIBRARY_HEADERS)
orvane_header_units(orvane-headers ${ORVANE_LIBRARY_HEADERS})

file(GLOB_RECURSE programHeaders CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/tools/*.h ${PROJECT_SOURCE_DIR}/sample/*.h
    ${PROJECT_SOURCE_DIR}/tests/*.h ${PROJECT_SOURCE_DIR}/bench/*.h)
list(SORT programHeaders)
orvane_header_units(orvane-program-headers ${programHeaders})
# The programs' headers build on the test and benchmark frameworks as well.
target_link_libraries(orvane-program-headers PRIVATE GTest::gmock benchmark::benchmark)
# The folders that the tests' and benchmarks' fixtures learn from their targets.
set(fieldBundle ${PROJECT_SOURCE_DIR}/sample/content/bundles/field)
target_compile_definitions(orvane-program-headers PRIVATE ORVANE_CONTENT="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/content"
    ORVANE_SERVED="${PROJECT_BINARY_DIR}/sample/served" MESH_FOLDER="${fieldBundle}/Meshes"
    SHADER_FOLDER="${fieldBundle}/Shaders")

set(all "")
foreach(header IN LISTS ORVANE_LIBRARY_HEADERS)
    string(APPEND all "#include \"${header}\"\n")
endforeach()
set(ORVANE_ALL_HEADERS ${PROJECT_BINARY_DIR}/headers/AllHeaders.cpp)
file(CONFIGURE OUTPUT ${ORVANE_ALL_HEADERS} CONTENT "${all}")
