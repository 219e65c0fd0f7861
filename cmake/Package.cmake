# The Debian package (scripts/package.sh): the program and its old-file reader, the desktop entry and
# icons, the AppStream description, a man page written from the program's own --help, and the
# documents Debian asks for. Its dependencies are computed from the linked libraries.

set(VILMARA_PACKAGE_DIR ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(resources/package/vilmara.metainfo.xml ${VILMARA_PACKAGE_DIR}/vilmara.metainfo.xml @ONLY)
configure_file(resources/package/changelog.in ${VILMARA_PACKAGE_DIR}/changelog @ONLY)
install(FILES ${VILMARA_PACKAGE_DIR}/vilmara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/package/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vilmara)

find_program(VILMARA_HELP2MAN help2man)
find_program(VILMARA_GZIP gzip)
if(VILMARA_HELP2MAN AND VILMARA_GZIP)
  # The man page is the program's --help and --version with the sections of vilmara.h2m around
  # them; Debian wants it and the change log compressed, without a time stamp.
  set(man ${VILMARA_PACKAGE_DIR}/vilmara.1)
  add_custom_command(OUTPUT ${man}.gz ${VILMARA_PACKAGE_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${VILMARA_HELP2MAN} --no-info --no-discard-stderr --section=1 --source=Vilmara
            --include=${CMAKE_CURRENT_SOURCE_DIR}/resources/package/vilmara.h2m
            --output=${man} $<TARGET_FILE:vilmara>
    COMMAND ${VILMARA_GZIP} -9nf ${man}
    COMMAND ${VILMARA_GZIP} -9nkf ${VILMARA_PACKAGE_DIR}/changelog
    DEPENDS vilmara resources/package/vilmara.h2m ${VILMARA_PACKAGE_DIR}/changelog
    VERBATIM)
  add_custom_target(vilmara-man DEPENDS ${man}.gz)
  install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 OPTIONAL)
  install(FILES ${VILMARA_PACKAGE_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vilmara OPTIONAL)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vilmara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vilmara developers")
set(CPACK_PACKAGE_CONTACT "Vilmara developers <developers@vilmara.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contacts, visits, agenda and sermons for church work")
set(CPACK_PACKAGE_DESCRIPTION
    "Vilmara is for the people who lead a church's services and visit its members:\n\
pastors, chaplains and elders. It keeps households and family relations,\n\
visits, birthdays and days of death to remember, the agenda and the services\n\
schedule, a library of sermons with Bible references, finances, notes, letters\n\
and mailings, in one database file on the user's own computer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads at run time rather than links: Qt's window-system and SVG plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "breeze-icon-theme")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vilmara.example.org/")
include(CPack)
