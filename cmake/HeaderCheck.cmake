# Every header of the three libraries compiles on its own, without the precompiled header and without what an
# includer happens to include: `orvane-headers` holds one unit per header. `ORVANE_ALL_HEADERS` is one unit that
# includes them all, for a test program to link, so that a name defined twice in one namespace fails the build.

file(GLOB_RECURSE ORVANE_LIBRARY_HEADERS CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
    ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/kernel/*.h ${PROJECT_SOURCE_DIR}/game/*.h)
list(SORT ORVANE_LIBRARY_HEADERS)

set(units)
set(all "")
foreach(header IN LISTS ORVANE_LIBRARY_HEADERS)
    set(unit ${PROJECT_BINARY_DIR}/headers/${header}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${header}\"\n")
    list(APPEND units ${unit})
    string(APPEND all "#include \"${header}\"\n")
endforeach()
set(ORVANE_ALL_HEADERS ${PROJECT_BINARY_DIR}/headers/AllHeaders.cpp)
file(CONFIGURE OUTPUT ${ORVANE_ALL_HEADERS} CONTENT "${all}")

add_library(orvane-headers OBJECT EXCLUDE_FROM_ALL ${units})
# What the libraries give their users, without waiting for them to be built.
target_link_libraries(orvane-headers PRIVATE orvane-common protobuf::libprotobuf)
target_compile_definitions(orvane-headers PRIVATE ORVANE_LIBRARY="Orvane.Headers")
# Only the text is checked; code generation would add nothing.
target_compile_options(orvane-headers PRIVATE -O0 -g0)
add_dependencies(orvane-headers orvane-kernel-messages)
