# The page, built inside this project so that one graph orders it before the host that embeds
# it and the tests that load it: art (web/art/build.mjs) and WebAssembly (web/, emscripten),
# then web/package.sh into dist/. Everything lands in the build folder.
set(GLINTARA_DIST ${PROJECT_BINARY_DIR}/dist)     # the page as served and embedded
set(GLINTARA_ART_WORK ${PROJECT_BINARY_DIR}/art)  # the art step's intermediate files
set(GLINTARA_ICONS ${GLINTARA_ART_WORK}/icons)    # the program icon's PNG sizes
set(wasm ${PROJECT_BINARY_DIR}/wasm)

# The art step and the WebAssembly build run on every build: each knows all of its inputs
# (the art step compares every drawing with its last render, the WebAssembly build is a CMake
# build of its own with full header dependencies) and leaves unchanged outputs untouched.
add_custom_target(glintara_art ALL
  COMMAND ${CMAKE_COMMAND} -E env DIST=${GLINTARA_DIST} ART_WORK=${GLINTARA_ART_WORK}
          node ${PROJECT_SOURCE_DIR}/web/art/build.mjs
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  VERBATIM)
# The compiler flags in the environment are the native build's (dpkg-buildflags' hardening, which
# the WebAssembly target does not take): the page's build goes without them.
add_custom_target(glintara_wasm ALL
  COMMAND ${CMAKE_COMMAND} -E env --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
          ${PROJECT_SOURCE_DIR}/web/build.sh ${wasm} ${glintara_version} ${CMAKE_BUILD_TYPE}
          ${GLINTARA_SITE_ORIGIN} ${GLINTARA_SHARE_LINK} ${GLINTARA_SERVICE_ORIGIN} ${GLINTARA_SANITIZE}
  BYPRODUCTS ${wasm}/glintara.js ${wasm}/glintara.wasm ${wasm}/next/glintara.js ${wasm}/next/glintara.wasm
  VERBATIM)

# Packaging names the script, wasm and style sheet by content, so it runs only when they change.
add_custom_command(OUTPUT ${GLINTARA_DIST}/index.html
  COMMAND ${PROJECT_SOURCE_DIR}/web/package.sh ${wasm} ${GLINTARA_DIST}
  DEPENDS ${wasm}/glintara.js ${wasm}/glintara.wasm ${PROJECT_SOURCE_DIR}/web/package.sh
          ${PROJECT_SOURCE_DIR}/web/static/index.html ${PROJECT_SOURCE_DIR}/web/static/style.css
          ${PROJECT_SOURCE_DIR}/web/static/sw.js ${PROJECT_SOURCE_DIR}/web/static/manifest.webmanifest
          ${PROJECT_SOURCE_DIR}/package-lock.json  # the fonts the style sheet names
  VERBATIM)
add_custom_target(glintara_page ALL DEPENDS ${GLINTARA_DIST}/index.html)
add_dependencies(glintara_page glintara_wasm glintara_art)

# The same page one version later (glintara_next_version), for the whole-update test's second
# program (tests/host): the pictures and fonts of dist/, its own script and wasm.
set(GLINTARA_DIST_NEXT ${PROJECT_BINARY_DIR}/dist-next)
add_custom_command(OUTPUT ${GLINTARA_DIST_NEXT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${GLINTARA_DIST} ${GLINTARA_DIST_NEXT}
  COMMAND ${PROJECT_SOURCE_DIR}/web/package.sh ${wasm}/next ${GLINTARA_DIST_NEXT}
  DEPENDS ${GLINTARA_DIST}/index.html ${wasm}/next/glintara.js ${wasm}/next/glintara.wasm
  VERBATIM)
add_custom_target(glintara_page_next DEPENDS ${GLINTARA_DIST_NEXT}/index.html)
add_dependencies(glintara_page_next glintara_page)
