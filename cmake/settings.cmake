# Settings shared by the native project (CMakeLists.txt) and the page's (web/CMakeLists.txt),
# so both compile the same sources by the same rules.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/sanitize.cmake)

# The version is written once, in project() of the top CMakeLists.txt. GLINTARA_VERSION builds
# another one (`make VERSION=0.3.4`); the page's project is always handed the version by the top one.
set(GLINTARA_VERSION "" CACHE STRING "Version to build instead of the project's own")
if(GLINTARA_VERSION)
  set(glintara_version ${GLINTARA_VERSION})
elseif(PROJECT_VERSION)
  set(glintara_version ${PROJECT_VERSION})
else()
  message(FATAL_ERROR "No version: the page is configured by the top project, which passes GLINTARA_VERSION")
endif()

# Sources read it as `#include "generated/version.h"` (glintara::kVersion) through this target.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
add_library(glintara_version INTERFACE)
target_include_directories(glintara_version INTERFACE ${PROJECT_BINARY_DIR})

# The version after this one (patch + 1): the whole-update test runs a program of it
# (tests/host), whose page compiles its own generated/version.h from <dir>.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)" glintara_core_version ${glintara_version})
math(EXPR glintara_next_patch "${CMAKE_MATCH_3} + 1")
set(glintara_next_version "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${glintara_next_patch}")
function(glintara_version_header version dir)
  set(glintara_version ${version})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.h.in ${dir}/generated/version.h @ONLY)
endfunction()

# Addresses of the maker, one place for the host (policy, open-URL allow-list) and the page (share
# texts, sibling pages, the messaging link). The page's project is handed them by the top one.
set(GLINTARA_SITE_ORIGIN "https://nimbra.example" CACHE STRING "The maker's web site (https origin)")
set(GLINTARA_SERVICE_ORIGIN "https://games.nimbra.example" CACHE STRING "The game service (https origin)")
set(GLINTARA_SHARE_LINK "https://wa.me/?text=" CACHE STRING "The messaging share link; the text is appended encoded")

# The updater (src/update/): the release manifest at the game service, and the maker's minisign
# public key (base64 of the .pub file, `base64 -w0 key.pub`). A build without a key offers no
# update, since it could verify none.
set(GLINTARA_UPDATE_ENDPOINT "${GLINTARA_SERVICE_ORIGIN}/updates/glintara/linux.json")
set(GLINTARA_UPDATE_PUBKEY "" CACHE STRING "The maker's minisign public key, base64 of the .pub file")
# How the programs get installed: "deb" in the Debian package (debian/rules), whose program then
# leaves its updates to apt.
set(GLINTARA_INSTALLER_KIND "bin" CACHE STRING "The installer kind the programs record: bin or deb")
# The facts of one program file (version, installer kind), compiled into that program alone.
function(glintara_build_facts target version)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/update/build_facts.cpp)
  target_compile_definitions(${target} PRIVATE GLINTARA_PROGRAM_VERSION="${version}"
                                               GLINTARA_INSTALLER_KIND="${GLINTARA_INSTALLER_KIND}")
endfunction()
