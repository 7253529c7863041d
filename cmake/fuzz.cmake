# GLINTARA_FUZZ: the libFuzzer targets of fuzz/ (`make fuzz`), in a build folder of their own
# configured with clang. Every library is compiled with the fuzzer's coverage hooks and the
# sanitizers, so a target sees into the code it drives.
option(GLINTARA_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)
if(GLINTARA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GLINTARA_FUZZ needs clang (CXX=clang++): libFuzzer is clang's")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
