# Warnings and sanitizers as an interface target that every library links.
add_library(zt_options INTERFACE)
target_compile_options(zt_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_compile_definitions(zt_options INTERFACE QT_NO_KEYWORDS)
if(ZT_SANITIZE)
  target_compile_options(zt_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
  target_link_options(zt_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZT_SANITIZE_THREAD)
  target_compile_options(zt_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zt_options INTERFACE -fsanitize=thread)
endif()

# One static library per code folder.
function(zt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PKGS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC zt_options ${ARG_DEPS})
endfunction()
