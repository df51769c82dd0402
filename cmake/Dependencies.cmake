# Every third-party library, as an imported target. The packages are listed in scripts/packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(TBB REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(Protobuf REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(FreeType REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(Stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PugiXml REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(Zip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(Lzf REQUIRED IMPORTED_TARGET liblzf)
find_library(TinyGltf tinygltf REQUIRED)

# The compiler's front end as a library, through which the build lists the classes that the headers define.
find_library(LibClang NAMES clang-16 clang PATHS /usr/lib/llvm-16/lib NO_DEFAULT_PATH REQUIRED)
find_path(LibClangInclude clang-c/Index.h PATHS /usr/lib/llvm-16/include NO_DEFAULT_PATH REQUIRED)
add_library(LibClang::LibClang UNKNOWN IMPORTED)
set_target_properties(LibClang::LibClang PROPERTIES IMPORTED_LOCATION ${LibClang}
    INTERFACE_INCLUDE_DIRECTORIES ${LibClangInclude})

# Bullet's double precision is a macro, which only the files that include it are given.
pkg_check_modules(Bullet REQUIRED bullet-float64)
list(TRANSFORM Bullet_INCLUDE_DIRS PREPEND -isystem OUTPUT_VARIABLE ORVANE_BULLET_OPTIONS)
list(APPEND ORVANE_BULLET_OPTIONS ${Bullet_CFLAGS_OTHER})
