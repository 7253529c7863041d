# GLINTARA_FUZZ: the libFuzzer targets of fuzz/ (`make fuzz`), built in the sanitized folder of
# `make test-sanitize` so CI compiles the libraries once for both. Every library gets the fuzzer's
# coverage hooks on top of the sanitizers (a test program just ignores them); only the targets
# link libFuzzer itself (fuzz/CMakeLists.txt).
option(GLINTARA_FUZZ "Build the libFuzzer targets of fuzz/ (clang, with GLINTARA_SANITIZE)" OFF)
if(GLINTARA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GLINTARA_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++): libFuzzer is clang's")
  endif()
  if(NOT GLINTARA_SANITIZE)
    message(FATAL_ERROR "GLINTARA_FUZZ needs GLINTARA_SANITIZE: a target must end on the first memory fault")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
