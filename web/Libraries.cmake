# The libraries of the web build, made from the sources scripts/install-web-deps unpacked from
# Debian's source packages, under the same target names the desktop build finds on the system,
# so the engine, game and app link them unchanged.
set(WEB_CACHE "$ENV{ISLEFORGE_WEB_CACHE}")
if(NOT WEB_CACHE)
  set(WEB_CACHE "$ENV{HOME}/.cache/isleforge-web")
endif()
set(WEB_SRC "${WEB_CACHE}/src")
if(NOT EXISTS "${WEB_SRC}/sqlite/sqlite3.c" OR NOT EXISTS "${WEB_CACHE}/sdl2/lib/libSDL2.a")
  message(FATAL_ERROR "The web build's libraries are missing: run scripts/install-web-deps")
endif()

# Everything is built the same way: exceptions on (the engine throws and catches), one thread,
# and WebAssembly tail calls, which a routine resuming the one that awaited it compiles to
# (every current browser has them).
add_compile_options(-fexceptions -mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

# What the browser's C++ library (libc++ 13) does not have yet, and the header-only libraries
# linked one by one from the system's headers.
set(WEB_INCLUDE "${CMAKE_SOURCE_DIR}/web/include" "${WEB_CACHE}/include")
include_directories(BEFORE SYSTEM ${WEB_INCLUDE})

add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(fmt::fmt INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
set_target_properties(glm::glm nlohmann_json::nlohmann_json fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_INCLUDE}")
set_target_properties(fmt::fmt PROPERTIES INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY=1)

add_library(web_sqlite STATIC "${WEB_SRC}/sqlite/sqlite3.c")
target_include_directories(web_sqlite SYSTEM PUBLIC "${WEB_SRC}/sqlite")
# No threads and no extension loading in the page.
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# Bullet from its one-file-per-library sources: collision, dynamics and the maths under them.
add_library(web_bullet STATIC "${WEB_SRC}/bullet/src/btLinearMathAll.cpp"
  "${WEB_SRC}/bullet/src/btBulletCollisionAll.cpp" "${WEB_SRC}/bullet/src/btBulletDynamicsAll.cpp")
target_include_directories(web_bullet SYSTEM PUBLIC "${WEB_SRC}/bullet/src")
target_compile_options(web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS web_bullet)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_CACHE}/sdl2/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${WEB_CACHE}/sdl2/lib/libSDL2.a")

# Dear ImGui with its SDL event backend; the app draws its lists with its own GL code.
set(WEB_IMGUI "${WEB_SRC}/imgui")
add_library(web_imgui STATIC "${WEB_IMGUI}/imgui.cpp" "${WEB_IMGUI}/imgui_draw.cpp" "${WEB_IMGUI}/imgui_tables.cpp"
  "${WEB_IMGUI}/imgui_widgets.cpp" "${WEB_IMGUI}/backends/imgui_impl_sdl.cpp")
target_include_directories(web_imgui SYSTEM PUBLIC "${WEB_IMGUI}")
target_compile_options(web_imgui PRIVATE -w)
target_link_libraries(web_imgui PUBLIC PkgConfig::SDL2)
add_library(PkgConfig::IMGUI ALIAS web_imgui)

# stb's image reader and writer: Debian's libstb holds their code, here one source does.
add_library(web_stb STATIC "${CMAKE_SOURCE_DIR}/web/stb.cpp")
target_include_directories(web_stb SYSTEM PUBLIC "${WEB_CACHE}/include/stb")
target_compile_options(web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS web_stb)

# OpenAL is Emscripten's, over Web Audio.
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
