# Compiler, linker and cache settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

add_compile_options(
    # Programs too, so that they can share the libraries' precompiled header.
    -fPIC -fno-semantic-interposition
    # Positions and damage must agree between clients.
    -ffp-contract=off
    -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror
    # Designated initialisers leave fields at their defaults on purpose; the type registry takes field offsets.
    -Wno-missing-field-initializers -Wno-invalid-offsetof)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 raises these falsely inside the standard library's containers when it optimises.
    add_compile_options(
        -Wno-restrict -Wno-maybe-uninitialized -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
endif()
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # These change only how long the compiler takes: it collects its garbage later, and the address sanitizer's
    # checks become calls.
    add_compile_options(-pipe --param=ggc-min-heapsize=600000 --param=asan-instrumentation-with-call-threshold=0)
else()
    # The slab heap hands large blocks back with their size; a type test through a pointer is meant.
    add_compile_options(-pipe -fsized-deallocation -Wno-potentially-evaluated-expression)
endif()
add_link_options(-fuse-ld=mold)

# Paths are hashed relative to the checkout, so every clone shares one cache. The cache still compares each
# header's times with the start of the compilation: a header edited while a file compiles must not be stored
# with an object built from its older text.
find_program(Ccache ccache)
if(Ccache)
    set(CMAKE_CXX_COMPILER_LAUNCHER env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=1
        CCACHE_DEPEND=1
        CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros
        ${Ccache})
endif()
