# The desktop application as installed: programs, desktop entry, icons,
# AppStream metainfo, manual, man pages, translations; and the Debian package
# (cpack -G DEB). Included at the end of the top-level CMakeLists.txt, once
# every program target exists.
include(GNUInstallDirs)

set(PLATEREADER_APP_ID org.platereader.PlateReader)
set(PLATEREADER_SCREENSHOT_BASE_URL "https://platereader.example.org/screenshots"
    CACHE STRING "Where the AppStream screenshots are published")

# --- what the Qt layer needs to know at build time ---------------------------
target_compile_definitions(readeruiqt PRIVATE
  PLATEREADER_VERSION="${PROJECT_VERSION}"
  PLATEREADER_MANUAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}/docs/manual")

# --- translations: .ts → .qm beside the program ------------------------------
find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
set(PLATEREADER_TS_FILES ${PROJECT_SOURCE_DIR}/translations/platereader_de.ts)
set(PLATEREADER_QM_DIR ${PROJECT_BINARY_DIR}/translations)
set_source_files_properties(${PLATEREADER_TS_FILES} PROPERTIES OUTPUT_LOCATION ${PLATEREADER_QM_DIR})
# `cmake --build build --target update_translations` refreshes the .ts from the sources.
# Every Qt library's texts: the folders of the Qt realisations.
file(GLOB_RECURSE PLATEREADER_TR_SOURCES CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/qtcore/*.cpp ${PROJECT_SOURCE_DIR}/src/qtcore/*.h
  ${PROJECT_SOURCE_DIR}/src/serial_qt/*.cpp ${PROJECT_SOURCE_DIR}/src/serial_qt/*.h
  ${PROJECT_SOURCE_DIR}/src/archive_qt/*.cpp ${PROJECT_SOURCE_DIR}/src/archive_qt/*.h
  ${PROJECT_SOURCE_DIR}/src/desktop_qt/*.cpp ${PROJECT_SOURCE_DIR}/src/desktop_qt/*.h
  ${PROJECT_SOURCE_DIR}/src/test_driver_qt/*.cpp ${PROJECT_SOURCE_DIR}/src/test_driver_qt/*.h
  ${PROJECT_SOURCE_DIR}/src/ui_qt/*.cpp ${PROJECT_SOURCE_DIR}/src/ui_qt/*.h)
qt_add_lupdate(readeruiqt TS_FILES ${PLATEREADER_TS_FILES} SOURCES ${PLATEREADER_TR_SOURCES}
  OPTIONS -no-obsolete -locations none)
qt_add_lrelease(platereader TS_FILES ${PLATEREADER_TS_FILES} QM_FILES_OUTPUT_VARIABLE PLATEREADER_QM_FILES
  OPTIONS -removeidentical)

# --- icons: the SVG, and PNGs of the hicolor sizes rendered from it -----------
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(PLATEREADER_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/${PLATEREADER_APP_ID}.svg)
set(PLATEREADER_ICON_SIZES 16 24 32 48 64 128 256 512)
set(PLATEREADER_ICON_PNGS)
foreach(size IN LISTS PLATEREADER_ICON_SIZES)
  set(png ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${PLATEREADER_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --format png --output ${png} ${PLATEREADER_ICON_SVG}
    DEPENDS ${PLATEREADER_ICON_SVG} VERBATIM)
  list(APPEND PLATEREADER_ICON_PNGS ${png})
endforeach()

# --- man pages, compressed as Debian keeps them --------------------------------
set(PLATEREADER_MAN_PAGES platereader plate-reader-sim)
if(TARGET platereader-cli)
  list(APPEND PLATEREADER_MAN_PAGES platereader-cli)
endif()
if(TARGET platereader-sila)
  list(APPEND PLATEREADER_MAN_PAGES platereader-sila)
endif()
set(PLATEREADER_MAN_GZ)
foreach(page IN LISTS PLATEREADER_MAN_PAGES)
  set(gz ${PROJECT_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/data/man/${page}.1 > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/data/man/${page}.1)
  list(APPEND PLATEREADER_MAN_GZ ${gz})
endforeach()

# --- metainfo: the release and the screenshots' address filled in --------------
configure_file(${PROJECT_SOURCE_DIR}/data/${PLATEREADER_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/data/${PLATEREADER_APP_ID}.metainfo.xml @ONLY)

add_custom_target(desktop_files ALL DEPENDS ${PLATEREADER_ICON_PNGS} ${PLATEREADER_MAN_GZ})

# --- install --------------------------------------------------------------------
install(TARGETS platereader plate-reader-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET platereader-cli)
  install(TARGETS platereader-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES data/${PLATEREADER_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_BINARY_DIR}/data/${PLATEREADER_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PLATEREADER_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS PLATEREADER_ICON_SIZES)
  install(FILES ${PROJECT_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/${PLATEREADER_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${PLATEREADER_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The SiLA 2 server as a systemd user service.
if(TARGET platereader-sila)
  configure_file(${PROJECT_SOURCE_DIR}/data/systemd/platereader-sila.service.in
    ${PROJECT_BINARY_DIR}/data/platereader-sila.service @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/data/platereader-sila.service DESTINATION lib/systemd/user)
endif()
install(FILES ${PLATEREADER_QM_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/platereader/translations)
# The manual, with the screenshots it shows; read offline from Help > Manual.
install(DIRECTORY docs/manual/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/platereader/manual
  PATTERN screenshots EXCLUDE)
install(DIRECTORY docs/screenshots/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/platereader/manual/screenshots)
install(FILES LICENSE README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/platereader)

# --- the Debian package ------------------------------------------------------------
set(CPACK_PACKAGE_NAME platereader)
set(CPACK_PACKAGE_VENDOR "Plate Reader developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Plate Reader developers <platereader@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "96-well microplate reader control on a USB serial line")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The archive opens its file through Qt's SQLite plug-in, which is loaded at
# run time: dpkg-shlibdeps cannot see it, and without it no read is kept.
# The dependencies found by dpkg-shlibdeps are added to this one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# German standard buttons and dialogs come from Qt's own catalogues.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The summary above is the first line; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A desktop program for a 96-well microplate reader with six filter positions,
attached through a USB serial adapter: it finds the reader among the serial
ports, measures with one or two filters and optional plate shaking, and shows,
saves, loads, copies and prints the 8 x 12 result grid. The command-line
program, when built, and a simulated reader for trying it out come with it.

Serial devices belong to the group dialout. To use the reader, add your user
to that group (sudo adduser <user> dialout) and log in again.")
include(CPack)
