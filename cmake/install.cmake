# `cmake --install`: the programs, the desktop entry, icons, AppStream metainfo and manual pages,
# in three components so the Debian packages (debian/rules) take each its own:
#   game     glintara in <prefix>/games, its entry, icons, metainfo and manual page
#   service  glintara-service, its manual page and the systemd unit
#   tools    glintara-engine, -meta, -bot and -update with their manual pages
include(GNUInstallDirs)

set(glintara_id com.nimbra.glintara)
set(glintara_packaging ${PROJECT_SOURCE_DIR}/src/packaging)
# Debian keeps games apart from other programs.
set(GLINTARA_GAMES_DIR games CACHE STRING "Where the game program goes, under the prefix unless absolute")
# Under the prefix unless absolute: bookworm's systemd reads units from /lib/systemd/system,
# which debian/rules gives.
set(GLINTARA_SYSTEMD_UNIT_DIR lib/systemd/system CACHE STRING "Where the service's unit goes")

install(TARGETS glintara RUNTIME DESTINATION ${GLINTARA_GAMES_DIR} COMPONENT game)
install(FILES ${glintara_packaging}/${glintara_id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
foreach(size IN ITEMS 16 24 32 48 64 128 256)
  install(FILES ${GLINTARA_ICONS}/glintara-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${glintara_id}.png
          COMPONENT game)
endforeach()
install(FILES ${GLINTARA_DIST}/icon-512.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
        RENAME ${glintara_id}.png COMPONENT game)
install(FILES ${PROJECT_SOURCE_DIR}/web/art/static/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${glintara_id}.svg COMPONENT game)
# The release the metainfo names is the build's version, dated by the top entry of
# debian/changelog (string(TIMESTAMP) reads SOURCE_DATE_EPOCH).
execute_process(COMMAND dpkg-parsechangelog -l ${PROJECT_SOURCE_DIR}/debian/changelog -S Timestamp
                OUTPUT_VARIABLE glintara_release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(glintara_build_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${glintara_release_time})
string(TIMESTAMP glintara_release_date "%Y-%m-%d" UTC)
if(glintara_build_epoch)
  set(ENV{SOURCE_DATE_EPOCH} ${glintara_build_epoch})
else()
  unset(ENV{SOURCE_DATE_EPOCH})
endif()
configure_file(${glintara_packaging}/${glintara_id}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${glintara_id}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${glintara_id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)

install(TARGETS glintara-service RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT service)
install(FILES ${PROJECT_SOURCE_DIR}/deploy/systemd/glintara-service.service DESTINATION ${GLINTARA_SYSTEMD_UNIT_DIR}
        COMPONENT service)

install(TARGETS glintara-engine glintara-meta glintara-bot glintara-update RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT tools)

# Manual pages made from each program's --help by help2man, so the two cannot drift.
# name, section, component, the NAME line's description.
find_program(HELP2MAN help2man REQUIRED)
set(glintara_man_pages
  "glintara|6|game|match-3 puzzle game in its own window"
  "glintara-service|1|service|glintara's game service: season file, cloud sync, daily hello, updates and the web build"
  "glintara-engine|1|tools|glintara's match-3 engine from the command line"
  "glintara-meta|1|tools|glintara's meta layer rules from the command line"
  "glintara-bot|1|tools|plays glintara's levels with bots and reports how hard they are"
  "glintara-update|1|tools|checks and verifies glintara's desktop updates")
set(glintara_man_files)
foreach(page IN LISTS glintara_man_pages)
  string(REPLACE "|" ";" page "${page}")
  list(GET page 0 program)
  list(GET page 1 section)
  list(GET page 2 component)
  list(GET page 3 description)
  set(out ${PROJECT_BINARY_DIR}/man/${program}.${section})
  # The version is given, not asked: the service answers --help only. SOURCE_DATE_EPOCH keeps
  # the page's date that of the release, not of the build.
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${HELP2MAN} --no-info --section=${section} --name=${description}
            --version-string=${glintara_version} --output=${out} $<TARGET_FILE:${program}>
    DEPENDS ${program}
    VERBATIM)
  list(APPEND glintara_man_files ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT ${component})
endforeach()
add_custom_target(glintara_man ALL DEPENDS ${glintara_man_files})

# The install into a temporary DESTDIR, checked by the validators software centres and menus use,
# and debian/changelog against the project's version.
add_test(NAME install COMMAND node --test ${PROJECT_SOURCE_DIR}/tests/packaging/)
set_tests_properties(install PROPERTIES ENVIRONMENT
  "GLINTARA_BUILD=${PROJECT_BINARY_DIR};GLINTARA_SOURCE=${PROJECT_SOURCE_DIR};GLINTARA_PROJECT_VERSION=${PROJECT_VERSION};\
GLINTARA_VERSION=${glintara_version};GLINTARA_SERVICE=$<TARGET_FILE:glintara-service>")
