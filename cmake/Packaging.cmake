# Desktop integration (launcher entry, AppStream metadata, hicolor icons) and the Debian packages:
# glyfana-render (the command-line renderer, no Qt Widgets) and glyfana (the windows), which
# depends on it.
include(GNUInstallDirs)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME windows)

# The icon is drawn at build time by the program's own lettering renderer, so no picture file is
# kept in the sources.
add_executable(glyfana-icon ${PROJECT_SOURCE_DIR}/data/icons/glyfana_icon.cpp)
glyfana_target_defaults(glyfana-icon)
target_include_directories(glyfana-icon PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(glyfana-icon PRIVATE glyfana_core)

set(glyfana_icon_files)
foreach(side 16 32 48 64 128 256)
  set(folder ${PROJECT_BINARY_DIR}/icons/hicolor/${side}x${side}/apps)
  add_custom_command(
    OUTPUT ${folder}/glyfana.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:glyfana-icon> ${side} ${folder}/glyfana.png
    DEPENDS glyfana-icon
    COMMENT "Drawing the ${side}x${side} icon"
    VERBATIM)
  list(APPEND glyfana_icon_files ${folder}/glyfana.png)
  install(FILES ${folder}/glyfana.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
endforeach()
add_custom_target(glyfana_icons ALL DEPENDS ${glyfana_icon_files})

install(FILES ${PROJECT_SOURCE_DIR}/data/glyfana.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The release date is the date of the changelog's newest entry, so every build of a release
# carries the same one.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelog_trailer MATCHES ",  ?([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog.in: the newest entry has no date")
endif()
set(release_day ${CMAKE_MATCH_1})
set(release_year ${CMAKE_MATCH_3})
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND month_names ${CMAKE_MATCH_2} release_month)
math(EXPR release_month "${release_month} + 1")
string(LENGTH "${release_day}" day_length)
if(day_length EQUAL 1)
  set(release_day 0${release_day})
endif()
if(release_month LESS 10)
  set(release_month 0${release_month})
endif()
set(GLYFANA_RELEASE_DATE ${release_year}-${release_month}-${release_day})
configure_file(${PROJECT_SOURCE_DIR}/data/io.github.glyfana.Glyfana.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/io.github.glyfana.Glyfana.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/io.github.glyfana.Glyfana.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual pages, the copyright file and the changelog, compressed as Debian keeps them (gzip -9n:
# no name or time stamp in the archive, so builds are reproducible).
find_program(GZIP gzip REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
set(glyfana_compressed)
function(glyfana_compress source output)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source}
    VERBATIM)
  set(glyfana_compressed ${glyfana_compressed} ${output} PARENT_SCOPE)
endfunction()
glyfana_compress(${PROJECT_BINARY_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/man)
# Each package carries its own manual page, and the copyright file and changelog Debian asks of
# every package.
foreach(package glyfana glyfana-render)
  if(package STREQUAL glyfana)
    set(component windows)
  else()
    set(component render)
  endif()
  glyfana_compress(${PROJECT_SOURCE_DIR}/docs/man/${package}.1 ${PROJECT_BINARY_DIR}/man/${package}.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/man/${package}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
          COMPONENT ${component})
  install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  # The manual page's date is the release's, as the metadata's is.
  add_test(NAME ${package}.manualPageDatedAsTheRelease
           COMMAND grep -q "^\\.TH [^ ]* 1 ${GLYFANA_RELEASE_DATE} " ${PROJECT_SOURCE_DIR}/docs/man/${package}.1)
endforeach()
add_custom_target(glyfana_documents ALL DEPENDS ${glyfana_compressed})

# The launcher entry and the metadata are checked by the validators the desktops use, when the
# machine has them (desktop-file-utils, appstream).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME desktop_entry_valid COMMAND ${DESKTOP_FILE_VALIDATE} ${PROJECT_SOURCE_DIR}/data/glyfana.desktop)
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME appstream_metainfo_valid
           COMMAND ${APPSTREAMCLI} validate --no-net ${PROJECT_BINARY_DIR}/io.github.glyfana.Glyfana.metainfo.xml)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL render windows)
set(CPACK_PACKAGE_NAME glyfana)
set(CPACK_PACKAGE_VENDOR "Glyfana developers")
set(CPACK_PACKAGE_CONTACT "Glyfana developers <${GLYFANA_MAIL}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Decorated lettering pictures from a short text")
set(CPACK_PACKAGE_DESCRIPTION
    "Glyfana turns a short text into a picture of decorated lettering: one to\n\
three coloured outlines, a solid extrusion or a drop shadow, in any installed\n\
font. Pictures are saved as BMP, or as PNG with a transparent ground;\n\
glyfana-render draws them from the command line, one text or a whole list at\n\
a time.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GLYFANA_HOMEPAGE}")
# The libraries come from dpkg-shlibdeps, per package; the faces the default design and the
# stand-ins for the usual Windows faces need are named here. What only widens the programs is
# recommended: Qt's image plug-ins write and read WebP and TIFF (without them such a file is
# refused, saying so), Qt's own translations put its dialogs in the windows' language (without
# them they speak English).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_RENDER_PACKAGE_NAME glyfana-render)
set(CPACK_DEBIAN_RENDER_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_RENDER_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-liberation")
set(CPACK_DEBIAN_RENDER_PACKAGE_RECOMMENDS "fonts-ipafont-mincho, qt6-image-formats-plugins")
set(CPACK_COMPONENT_RENDER_DESCRIPTION
    "glyfana-render, Glyfana's command-line renderer, draws its pictures without\n\
any window or display: one to three coloured outlines, a solid extrusion or a\n\
drop shadow, in any installed font, as BMP, PNG, JPEG, WebP or TIFF, one text\n\
or a whole list at a time.")
set(CPACK_DEBIAN_WINDOWS_PACKAGE_NAME glyfana)
set(CPACK_DEBIAN_WINDOWS_FILE_NAME DEB-DEFAULT)
set(CPACK_COMPONENT_WINDOWS_DEPENDS render)
set(CPACK_DEBIAN_WINDOWS_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-image-formats-plugins, qt6-wayland, xdg-utils")
set(CPACK_COMPONENT_WINDOWS_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
include(CPack)

# The packages as a packager checks them: built by CPack into a folder of their own, then lintian and
# the desktop validators, each when the machine has it (scripts/test.sh installs them). Not in
# the sanitizer and fuzz builds, whose programs are no package.
if(NOT GLYFANA_SANITIZE AND NOT GLYFANA_FUZZ)
  add_test(NAME package_lint COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-package.sh ${PROJECT_BINARY_DIR}
                                      ${CMAKE_BUILD_TYPE})
  set_tests_properties(package_lint PROPERTIES TIMEOUT 600 RUN_SERIAL ON)
endif()
