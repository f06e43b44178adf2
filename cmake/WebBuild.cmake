# Code generation for the browser build, where every byte is downloaded before the first
# frame. Code runs at -Oz (smallest) unless it does work each frame, which keeps -O2.
# The web preset adds, for every module and the link:
#   -fwasm-exceptions  WebAssembly's own exceptions: with the JS kind every call that may
#                      throw inside a try goes out to JavaScript and back.
#   -flto              the whole program, system libraries included, optimised as one at
#                      the link: inlining across modules, dead code gone.
# Together about 2 % off the boxes bench's engine frame in V8, and 5 KB off the gzipped
# download. WebAssembly exceptions need Chrome 95, Firefox 100 or Safari 15.2; page.js
# tells an older browser so.
# Left out: -msimd128 (no faster alone, within the noise with LTO, and it would shut out
# phones on Safari before 16.4).
# Measured and left out: -O3 instead of -O2 (no faster, 6 KB more), binaryen -O3 at the
# link (no faster with LTO, 11 KB more), emmalloc (2 KB less; dlmalloc is the faster), no
# unwind tables (-fignore-exceptions: 8 % less code, no faster, and destructors would be
# skipped on a throw).
if(NOT EMSCRIPTEN)
  return()
endif()

# Cache variables, so a second build directory can try other flags on the same sources
# (tools/bench-web.sh --variant times them side by side).
set(TIDY_WEB_SPEED_FLAGS -O2 CACHE STRING "Code generation flags of the per-frame modules in the browser build")
set(TIDY_WEB_SIZE_FLAGS -Oz CACHE STRING "Code generation flags of the other modules in the browser build")
# binaryen's level over the whole program at the link: one level for all of it. -Oz: the
# per-frame code is already made at -O2 by the compiler, and -Oz here takes 8.5 KB gzipped
# off the download (-O2 left the twelve languages' build 6.6 KB over its budget).
set(TIDY_WEB_LINK_FLAGS -Oz CACHE STRING "Optimisation flags of the browser build's link")

set(TIDY_WEB_SPEED_TARGETS engine_core engine_render engine_render_gl engine_physics engine_anim engine_audio
  engine_ui engine_platform_web)
set(TIDY_WEB_SIZE_TARGETS tidy_game ${TIDY_GAME_MODULES} tidy_autoplay engine_scene engine_prefs engine_ui_font engine_platform_common
  tidyisles_web)
# The font atlas's loading draws every glyph once at the start: small beats fast there.
set_source_files_properties(${PROJECT_SOURCE_DIR}/engine/ui/FontAtlas.cpp ${PROJECT_SOURCE_DIR}/engine/ui/GlyphField.cpp
  DIRECTORY ${PROJECT_SOURCE_DIR}/engine PROPERTIES COMPILE_OPTIONS "${TIDY_WEB_SIZE_FLAGS}")
# The game's per-frame hot spots: the character's scans and the pieces' pulls.
file(GLOB TIDY_WEB_SPEED_GAME_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/player/*.cpp ${PROJECT_SOURCE_DIR}/game/pieces/*.cpp)
# Moved into game/player with the layers, but never among the hot spots: small as before.
list(FILTER TIDY_WEB_SPEED_GAME_SOURCES EXCLUDE REGEX "/(REF|PlayerLocomotion|DirtCleaner|FootSteps)\\.cpp$")

foreach(t ${TIDY_WEB_SPEED_TARGETS})
  target_compile_options(${t} PRIVATE ${TIDY_WEB_SPEED_FLAGS})
endforeach()
foreach(t ${TIDY_WEB_SIZE_TARGETS})
  target_compile_options(${t} PRIVATE ${TIDY_WEB_SIZE_FLAGS})
endforeach()
set_source_files_properties(${TIDY_WEB_SPEED_GAME_SOURCES} DIRECTORY ${PROJECT_SOURCE_DIR}/game
  PROPERTIES COMPILE_OPTIONS "${TIDY_WEB_SPEED_FLAGS}")

# The game and the browser benches link alike, so the benches time what ships.
foreach(t tidyisles_web boxes_bench level_bench)
  if(TARGET ${t})
    target_link_options(${t} PRIVATE ${TIDY_WEB_LINK_FLAGS})
  endif()
endforeach()
