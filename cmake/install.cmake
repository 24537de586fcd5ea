# What `cmake --install` puts where, and the Debian package that CPack makes
# of the same tree (`make package`).

include(GNUInstallDirs)

install(TARGETS pundarvell pundarvell-catalogue RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Only the sample: the program reads its catalogue from the current folder, so
# a user copies this file into the folder they run it in.
install(FILES ${CMAKE_BINARY_DIR}/geek_in.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/pundarvell)

# Manual pages go out compressed, as Debian ships them; gzip -n leaves out the
# name and the time, so the same page always gives the same bytes. Their
# header takes the project's version; the filled-in page stays beside its
# compressed copy for the tests to render.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(manual_pages pundarvell.1 pundarvell-catalogue.1)
set(compressed_pages)
foreach(page IN LISTS manual_pages)
  set(copy ${CMAKE_BINARY_DIR}/man/${page})
  configure_file(${CMAKE_SOURCE_DIR}/man/${page}.in ${copy} @ONLY)
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${copy}
    DEPENDS ${copy}
    COMMENT "Compressing the manual page ${page}")
  list(APPEND compressed_pages ${copy}.gz)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${compressed_pages})
install(FILES ${compressed_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's machine-readable copyright file, made from LICENSE so that the
# licence's words stand in one place. In its License field a blank line of
# the text becomes " ." and every line is indented by one blank.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)" holder_line "${licence}")
set(copyright_holders ${CMAKE_MATCH_1})
string(FIND "${licence}" "Permission is hereby granted" terms_start)
string(SUBSTRING "${licence}" ${terms_start} -1 licence_terms)
string(STRIP "${licence_terms}" licence_terms)
string(REPLACE "\n\n" "\n.\n" licence_terms "${licence_terms}")
string(REPLACE "\n" "\n " licence_terms "${licence_terms}")
file(WRITE ${CMAKE_BINARY_DIR}/copyright
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: ${PROJECT_NAME}\n"
  "\n"
  "Files: *\n"
  "Copyright: ${copyright_holders}\n"
  "License: Expat\n"
  " ${licence_terms}\n")
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The package's maintainer, in the Maintainer field and in every entry of
# the changelog.
set(PUNDARVELL_MAINTAINER "Pundarvell authors <maintainers@users.noreply.c-seed-47fe86b2.example>")

# Debian's changelog of a native package, made from CHANGELOG.md and
# compressed as the manual pages are.
include(${CMAKE_CURRENT_LIST_DIR}/debian_changelog.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md)
write_debian_changelog(${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_BINARY_DIR}/debian/changelog
                       ${PROJECT_NAME} ${PROJECT_VERSION} "${PUNDARVELL_MAINTAINER}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${CMAKE_BINARY_DIR}/debian/changelog > ${CMAKE_BINARY_DIR}/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/debian/changelog
  COMMENT "Compressing the Debian changelog")
add_custom_target(debian_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pundarvell)
set(CPACK_PACKAGE_VENDOR "the Pundarvell authors")
set(CPACK_PACKAGE_CONTACT "${PUNDARVELL_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Russian-language Geek Code questionnaire on an 80x25 text screen")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Pundarvell brings back a DOS-era, Russian-language questionnaire for writing\n"
  "one's own Geek Code block, run in today's terminals as the 80x25 colour text\n"
  "screen it was made for. The code is written to geek.res in code page 866.\n"
  "The package holds the program, the catalogue tool pundarvell-catalogue and\n"
  "the sample catalogue geek_in.dat.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PUNDARVELL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Written out rather than found by dpkg-shlibdeps, which would need dpkg-dev
# and file on the building machine; these are what it finds on Debian 12
# for a build with the C++ runtime linked in, and for one without.
if(PUNDARVELL_STATIC_RUNTIME)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34), libtinfo6 (>= 6)")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libtinfo6 (>= 6)")
endif()

include(CPack)
