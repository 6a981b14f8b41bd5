# The browser build (Emscripten): the same engine, template and game compiled to WebAssembly.
# Configured by scripts/web through emcmake; the desktop build never reads this file.
#
# - Header-only libraries (glm, nlohmann-json, fmt, spdlog, CLI11, stb) come from Debian's
#   packages through a folder of links to their include folders: /usr/include itself must not
#   be on the path, or emscripten's own system headers are shadowed.
# - Bullet is compiled from the unmodified sources in third_party/; SQLite from the amalgamation
#   the web setup step fetched (NESTWORK_SQLITE_DIR).
# - SDL2, SDL2_mixer, epoxy, Dear ImGui, FreeType, libpng, libjpeg-turbo and libvorbisfile have
#   no browser build here: their targets are empty
#   and the sources that use them are left out of the engine (engine/CMakeLists.txt); the
#   browser has its own platform and audio backends (engine/platform/web, engine/audio/web).
#   The development overlay (Dear ImGui) is left out of the browser build.

set(NESTWORK_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${NESTWORK_WEB_INCLUDE})
foreach(dir glm nlohmann fmt spdlog CLI stb)
  if(NOT EXISTS ${NESTWORK_WEB_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${NESTWORK_WEB_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

function(nestwork_web_interface name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${NESTWORK_WEB_INCLUDE} ${ARGN})
endfunction()

nestwork_web_interface(glm::glm)
nestwork_web_interface(nlohmann_json::nlohmann_json)
nestwork_web_interface(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY)
nestwork_web_interface(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
nestwork_web_interface(CLI11::CLI11)
add_library(stb_web STATIC ${CMAKE_CURRENT_LIST_DIR}/WebStb.c)
target_include_directories(stb_web SYSTEM PUBLIC ${NESTWORK_WEB_INCLUDE}/stb)
target_compile_options(stb_web PRIVATE -w)
add_library(PkgConfig::STB ALIAS stb_web)
# tinygltf: the desktop links Debian's compiled library; here its one header is compiled, without
# its image decoders (the engine decodes images itself, engine/assets/GltfReader.cpp).
if(NOT EXISTS ${NESTWORK_WEB_INCLUDE}/tiny_gltf.h)
  file(CREATE_LINK /usr/include/tiny_gltf.h ${NESTWORK_WEB_INCLUDE}/tiny_gltf.h SYMBOLIC)
endif()
add_library(tinygltf_web STATIC ${CMAKE_CURRENT_LIST_DIR}/WebTinyGltf.cpp)
target_include_directories(tinygltf_web SYSTEM PUBLIC ${NESTWORK_WEB_INCLUDE})
# PUBLIC: the engine's units that include the header must agree (no image callbacks by default).
target_compile_definitions(tinygltf_web PUBLIC TINYGLTF_NO_STB_IMAGE TINYGLTF_NO_STB_IMAGE_WRITE)
target_compile_options(tinygltf_web PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS tinygltf_web)
foreach(empty SDL2::SDL2 SDL2_mixer::SDL2_mixer PkgConfig::EPOXY PkgConfig::IMGUI Threads::Threads Freetype::Freetype
              PNG::PNG JPEG::JPEG PkgConfig::VORBISFILE)
  add_library(${empty} INTERFACE IMPORTED GLOBAL)
endforeach()

# Bullet: collision, dynamics and math, as one library.
set(BULLET_ROOT ${NESTWORK_ROOT}/third_party/bullet-3.24/src)
file(GLOB_RECURSE BULLET_SOURCES ${BULLET_ROOT}/LinearMath/*.cpp ${BULLET_ROOT}/BulletCollision/*.cpp
     ${BULLET_ROOT}/BulletDynamics/*.cpp)
add_library(bullet_web STATIC ${BULLET_SOURCES})
target_include_directories(bullet_web SYSTEM PUBLIC ${BULLET_ROOT})
target_compile_options(bullet_web PRIVATE -w)
set(BULLET_INCLUDE_DIRS ${BULLET_ROOT})
set(BULLET_LIBRARIES bullet_web)

# SQLite: the amalgamation, single-threaded, no extension loading.
if(NOT NESTWORK_SQLITE_DIR OR NOT EXISTS ${NESTWORK_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "NESTWORK_SQLITE_DIR must name the folder of sqlite3.c and sqlite3.h (scripts/web fetches it)")
endif()
add_library(sqlite_web STATIC ${NESTWORK_SQLITE_DIR}/sqlite3.c)
target_include_directories(sqlite_web SYSTEM PUBLIC ${NESTWORK_SQLITE_DIR})
target_compile_definitions(sqlite_web PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(sqlite_web PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS sqlite_web)

# Every unit: C++20 coroutines resume with symmetric transfer, which needs WebAssembly tail calls;
# exceptions are WebAssembly's own (the readers catch the JSON library's errors: without them a
# throw would stop the page); optimised for speed (the one-file page packs the wasm gzipped).
add_compile_options(-mtail-call -fwasm-exceptions)
# Debian's emscripten (3.1.6) ships a libc++ with only <experimental/coroutine>, which clang 14
# accepts for C++20 coroutines with a deprecation note at every coroutine: the note is about the
# toolchain's library (engine/routine/Coroutine.h picks <coroutine> wherever there is one).
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -fwasm-exceptions)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")

# Files the page reads are packed with the build: the assets folder at /assets and the default
# font at its desktop path (engine/render/FontAtlas.h).
set(NESTWORK_ASSETS_SOURCE ${NESTWORK_ASSETS_DIR})
set(NESTWORK_ASSETS_DIR /assets)
set(NESTWORK_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

# Whole-archive linking of the template and game layers (cmake/NestworkLayer.cmake): wasm-ld
# takes the same flags as GNU ld, but CMake's Emscripten platform does not declare the feature.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
