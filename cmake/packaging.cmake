# The Debian package of the program (scripts/package runs cpack on the release build):
#   /usr/lib/mostrador/mostrador and mostrador_printers.so, side by side: printer.cpp loads the
#     module from the program's own folder, and the kernel's path of the program is the real one
#     also when it is started through the link below
#   /usr/bin/mostrador, a link to it, for the command line
#   /usr/bin/mostrador-escritorio, what the desktop's menu starts: the program on ~/Mostrador
#   the menu's entry and its icon
set(MOSTRADOR_PACKAGE_VERSION 1.0.0)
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
