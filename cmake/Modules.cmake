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

# Compile flags every module shares.
add_library(tidy_flags INTERFACE)
target_include_directories(tidy_flags SYSTEM INTERFACE ${TIDY_THIRD_PARTY_INCLUDE})
target_compile_definitions(tidy_flags INTERFACE GLM_FORCE_XYZW_ONLY=0 GLM_ENABLE_EXPERIMENTAL)
target_compile_options(tidy_flags INTERFACE -Wall -Wextra -Wno-unused-parameter -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(tidy_flags INTERFACE -fcoroutines -Wno-maybe-uninitialized)
endif()

# The whole tree on the include path: for the programs, tests and benchmarks, which see
# everything.
add_library(tidy_options INTERFACE)
target_include_directories(tidy_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(tidy_options INTERFACE tidy_flags)

# A module sees only its own folder and the folders of the modules it depends on: each
# module gets a view, a directory in the build tree holding a link to its folder alone,
# and only the views of its dependencies are on its include path. An include that
# climbs names a file no view holds, so it does not compile.
#   tidy_view(TARGET folder [INTERFACE]) ... the view of TARGET's folder
function(tidy_view target dir)
  set(view ${CMAKE_BINARY_DIR}/views/${target})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  get_filename_component(parent ${view}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${view}/${rel})
    file(CREATE_LINK ${dir} ${view}/${rel} SYMBOLIC)
  endif()
  if(ARGN STREQUAL "INTERFACE")
    target_include_directories(${target} INTERFACE ${view})
  else()
    target_include_directories(${target} PUBLIC ${view})
  endif()
endfunction()

# tidy_module(NAME DIR dir DEPS a b ... [OBJECT])
# A static library of the .cpp files under dir (or, with OBJECT, their object files, for
# a library that gathers several modules), seeing only dir and its DEPS.
function(tidy_module name)
  cmake_parse_arguments(M "OBJECT" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(srcs)
    if(M_OBJECT)
      add_library(${name} OBJECT ${srcs})
    else()
      add_library(${name} STATIC ${srcs})
    endif()
    target_link_libraries(${name} PUBLIC tidy_flags ${M_DEPS})
    tidy_view(${name} ${M_DIR})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tidy_flags ${M_DEPS})
    tidy_view(${name} ${M_DIR} INTERFACE)
  endif()
endfunction()
