# Code generation for the browser build, where every byte is downloaded before the first
# frame. Code runs at -Oz (smallest) unless it does work each frame, which keeps -O2.
# Exceptions are WebAssembly's own (-fwasm-exceptions, in the web preset): with the JS
# kind every call that may throw inside a try goes out to JavaScript and back.
if(NOT EMSCRIPTEN)
  return()
endif()

set(TIDY_WEB_SPEED_TARGETS engine_core engine_render engine_render_gl engine_physics engine_anim engine_audio
  engine_ui engine_platform_web)
set(TIDY_WEB_SIZE_TARGETS tidy_game tidy_autoplay engine_scene engine_prefs engine_ui_font engine_platform_common
  tidyisles_web)
# The game's per-frame hot spots: the character's scans and the pieces' pulls.
file(GLOB TIDY_WEB_SPEED_GAME_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/player/*.cpp ${PROJECT_SOURCE_DIR}/game/pieces/*.cpp)

foreach(t ${TIDY_WEB_SPEED_TARGETS})
  target_compile_options(${t} PRIVATE -O2)
endforeach()
foreach(t ${TIDY_WEB_SIZE_TARGETS})
  target_compile_options(${t} PRIVATE -Oz)
endforeach()
set_source_files_properties(${TIDY_WEB_SPEED_GAME_SOURCES} DIRECTORY ${PROJECT_SOURCE_DIR}/game
  PROPERTIES COMPILE_OPTIONS -O2)
