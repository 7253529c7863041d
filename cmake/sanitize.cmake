# GLINTARA_SANITIZE: every program, test and the page under AddressSanitizer and
# UndefinedBehaviorSanitizer, the first finding ending the program (`make test-sanitize`, in a
# build folder of its own). Included by cmake/settings.cmake, so the page's project (emscripten)
# takes the same switch from web/build.sh.
option(GLINTARA_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(GLINTARA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(EMSCRIPTEN)
    add_link_options(--profiling-funcs)  # function names in a finding's stack, not wasm-function[N]
    # AddressSanitizer would end emscripten's runtime when main returns, destroying the globals
    # the page's frames and events go on using; the page's runtime lives as long as the page.
    add_link_options(-sEXIT_RUNTIME=0)
  else()
    add_compile_options(-g1)  # file and line in a finding's stack
  endif()
endif()
