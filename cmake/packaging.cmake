# The Debian package of the program (scripts/package runs cpack on the release build):
#   /usr/lib/mostrador/mostrador and mostrador_printers.so, side by side: printer.cpp loads the
#     module from the program's own folder, and the kernel's path of the program is the real one
#     also when it is started through the link below
#   /usr/bin/mostrador, a link to it, for the command line
#   /usr/bin/mostrador-escritorio, what the desktop's menu starts: the program on ~/Mostrador
#   the menu's entry and its icon
#
# The package's version is the program's version and the build's number, 1.0.0+1437: each
# release is later than the one before, so apt install of a newer .deb upgrades the installed
# one and refuses an older one as a downgrade. The number is the count of commits of the
# source (git rev-list --count HEAD), recomputed at every configure (scripts/build configures
# each time). The environment's MOSTRADOR_BUILD_NUMBER sets it instead, for that configure
# only: for a copy of the source without git, or to make a package that must be older or newer
# than another on purpose. Without git and without the variable the number is 0, older than
# every numbered package, and build/<folder>/package-version says "ninguno": scripts/package
# refuses to make that package.
set(MOSTRADOR_PROGRAM_VERSION 1.0.0)
set(build_number_override "$ENV{MOSTRADOR_BUILD_NUMBER}")
if(NOT build_number_override STREQUAL "")
  if(NOT build_number_override MATCHES "^[0-9]+$")
    message(FATAL_ERROR "MOSTRADOR_BUILD_NUMBER debe ser un numero entero: ${build_number_override}")
  endif()
  set(build_number ${build_number_override})
  set(build_number_source "MOSTRADOR_BUILD_NUMBER")
else()
  find_package(Git QUIET)
  set(build_number "")
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count HEAD
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE build_number
      OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE git_result ERROR_QUIET)
    if(NOT git_result EQUAL 0 OR NOT build_number MATCHES "^[0-9]+$")
      set(build_number "")
    endif()
  endif()
  if(build_number STREQUAL "")
    set(build_number 0)
    set(build_number_source "ninguno")
    message(STATUS "Sin git: el paquete lleva el numero 0; MOSTRADOR_BUILD_NUMBER=N le da su numero")
  else()
    set(build_number_source "git")
  endif()
endif()
set(MOSTRADOR_PACKAGE_VERSION ${MOSTRADOR_PROGRAM_VERSION}+${build_number})
file(WRITE ${CMAKE_BINARY_DIR}/package-version "${MOSTRADOR_PACKAGE_VERSION} ${build_number_source}\n")
set(MOSTRADOR_PACKAGING ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS mostrador RUNTIME DESTINATION lib/mostrador)
install(TARGETS mostrador_printers LIBRARY DESTINATION lib/mostrador)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
file(CREATE_LINK ../lib/mostrador/mostrador ${CMAKE_BINARY_DIR}/packaging/mostrador SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/mostrador DESTINATION bin)
install(PROGRAMS ${MOSTRADOR_PACKAGING}/mostrador-escritorio DESTINATION bin)
install(FILES ${MOSTRADOR_PACKAGING}/mostrador.desktop DESTINATION share/applications)
install(FILES ${MOSTRADOR_PACKAGING}/mostrador.svg DESTINATION share/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mostrador)
set(CPACK_PACKAGE_VERSION ${MOSTRADOR_PACKAGE_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "Mostrador <mostrador@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Recepcion de hotel y administracion de comercio")
set(CPACK_PACKAGE_DESCRIPTION "Programa de escritorio para la recepcion de un hotel pequeno sobre la
administracion de un pequeno comercio: habitaciones, huespedes, catalogo, stock,
documentos, kardex y caja. Desde el menu del escritorio trabaja sobre la carpeta
Mostrador de la cuenta del usuario.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program and the module link are found by dpkg-shlibdeps. Qt's database
# drivers and its screen plugins are loaded at run time, and so is libpq for a server: they
# are named here. A window for the keys of a new installation: whichever the desktop has.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, libqt6sql6-psql, libpq5, qt6-qpa-plugins, hicolor-icon-theme, x11-utils | zenity | kdialog")
include(CPack)
