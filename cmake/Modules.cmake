# Shared build rules: every module is a static library of the .cpp files in its folder.

# Header-only libraries come from Debian. The web build cannot see /usr/include as a
# whole (glibc headers would shadow emscripten's), so link just the three folders.
set(TIDY_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party/include)
file(MAKE_DIRECTORY ${TIDY_THIRD_PARTY_INCLUDE})
foreach(dir glm nlohmann stb)
  if(EXISTS /usr/include/${dir} AND NOT EXISTS ${TIDY_THIRD_PARTY_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${TIDY_THIRD_PARTY_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(tidy_options INTERFACE)
target_include_directories(tidy_options INTERFACE ${PROJECT_SOURCE_DIR})
target_include_directories(tidy_options SYSTEM INTERFACE ${TIDY_THIRD_PARTY_INCLUDE})
target_compile_definitions(tidy_options INTERFACE GLM_FORCE_XYZW_ONLY=0 GLM_ENABLE_EXPERIMENTAL)
target_compile_options(tidy_options INTERFACE -Wall -Wextra -Wno-unused-parameter -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tidy_options INTERFACE -fcoroutines -Wno-maybe-uninitialized)
endif()

# tidy_module(NAME DIR dir DEPS a b ...)
function(tidy_module name)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC tidy_options ${M_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tidy_options ${M_DEPS})
  endif()
endfunction()
