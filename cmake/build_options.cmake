# What the game, its tests and its benchmarks are all compiled with.
add_library(build_options INTERFACE)

# No contraction of floating-point operations: every machine of a network game must compute the same world.
target_compile_options(build_options INTERFACE -Wall -Wextra -ffp-contract=off)
target_link_options(build_options INTERFACE -fuse-ld=mold)

if(KERVALINE_SANITIZE)
    set(sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-sanitize=vptr)
    target_compile_options(build_options INTERFACE ${sanitizers} -fno-omit-frame-pointer)
    target_compile_definitions(build_options INTERFACE _GLIBCXX_ASSERTIONS)
    target_link_options(build_options INTERFACE ${sanitizers})
endif()

# The standard headers that nearly every file includes.
set(KERVALINE_COMMON_HEADERS
    <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <span> <string> <string_view> <vector>)

# Adds every source file in the calling folder and below to a target.
function(add_folder_sources target)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS *.cpp)
    if(ARGN)
        list(TRANSFORM ARGN PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE excluded)
        list(REMOVE_ITEM sources ${excluded})
    endif()
    target_sources(${target} PRIVATE ${sources})
endfunction()
