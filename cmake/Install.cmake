# Installing as a Linux program: the saver and the tool in the program folder, the MP3 decoder library in
# a private library folder that the saver looks in by itself, man pages, the host screensaver settings
# template; and a Debian package of all that (cpack -G DEB).
include(GNUInstallDirs)

set(IMAGESAVER_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/imagesaver)
file(RELATIVE_PATH imagesaver_bin_to_lib /${CMAKE_INSTALL_BINDIR} /${IMAGESAVER_PRIVATE_LIBDIR})
# The saver finds the library from its real program file's folder, so also when started through a link
# (the usual way).
target_compile_definitions(imagesaver_platform PRIVATE IMAGESAVER_PRIVATE_LIBRARY_FOLDER="${imagesaver_bin_to_lib}")

install(TARGETS imagesaver imagesaver-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET mpegdll)
  install(TARGETS mpegdll LIBRARY DESTINATION ${IMAGESAVER_PRIVATE_LIBDIR})
endif()
install(FILES docs/man/imagesaver.1 docs/man/imagesaver-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES xscreensaver/imagesaver.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/imagesaver/xscreensaver)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME imagesaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "image screensaver runtime for X11 desktops")
set(CPACK_PACKAGE_DESCRIPTION
    "Plays a slideshow of an author's pictures with transition effects, captions and background music, full screen, as a preview or inside a host screensaver daemon's window; with imagesaver-tool to make and check shows.")
set(CPACK_PACKAGE_CONTACT "imagesaver maintainers <imagesaver@localhost>" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
# The linked libraries come from dpkg-shlibdeps; the parts loaded at run time are named here: Qt's X11
# platform plugin, the sound output modules and GStreamer's decoders.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, mpg123")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")
# The private library folder holds the decoder library, which only the saver opens.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
