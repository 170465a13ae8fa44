# Installing like any Debian program, and the Debian package made from the install by `cpack -G DEB` in the
# build folder: a command in bin, the menu entry and its icons, AppStream data, the manual page and the
# licences of the shipped data, beside the program and its default files in lib/versalum.

set(VERSALUM_PACKAGE_MAINTAINER "Orvanel <versalum@orvanel.org>"
    CACHE STRING "Maintainer named in the Debian package (name <email>)")
set(VERSALUM_HOMEPAGE "https://versalum.orvanel.org/" CACHE STRING "Homepage named in the Debian package")

set(packaging_source ${CMAKE_SOURCE_DIR}/packaging)
set(packaging_build ${CMAKE_BINARY_DIR}/packaging)

# The command is a relative link: the program resolves it and finds its default files beside its real self,
# and the first-run desktop shortcut recognises the link as the installed launcher.
file(MAKE_DIRECTORY ${packaging_build}/bin)
file(CREATE_LINK ../lib/versalum/versalum ${packaging_build}/bin/versalum SYMBOLIC)
install(FILES ${packaging_build}/bin/versalum DESTINATION bin)

# The operator's manual joins the program folder whenever the build has made it.
install(FILES "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Versalum Manual.pdf" DESTINATION lib/versalum OPTIONAL)

install(FILES ${packaging_source}/versalum.desktop DESTINATION share/applications)
install(FILES ${packaging_source}/org.orvanel.versalum.metainfo.xml DESTINATION share/metainfo)
install(FILES ${packaging_source}/icons/versalum.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256 512)
    install(FILES ${packaging_source}/icons/${size}x${size}/versalum.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian wants the manual page and the changelog compressed, without a time stamp in the gzip header. Both are
# made while configuring (configure_file reruns it when a source changes), so packaging needs no build step.
configure_file(${packaging_source}/versalum.1.in ${packaging_build}/versalum.1 @ONLY)
configure_file(${packaging_source}/changelog ${packaging_build}/changelog COPYONLY)
execute_process(COMMAND gzip -9nkf versalum.1 changelog WORKING_DIRECTORY ${packaging_build}
                COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${packaging_build}/versalum.1.gz DESTINATION share/man/man1)
install(FILES ${packaging_source}/copyright ${packaging_build}/changelog.gz DESTINATION share/doc/versalum)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME versalum)
set(CPACK_PACKAGE_VENDOR Orvanel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VERSALUM_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "songs, Bible verses and announcements on the church projector")
# The lines are kept short by hand: the control file shows them as they are.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Versalum runs the screens during a church service. The person at the\n"
    "computer picks the next hymn verse, Bible passage or announcement in one\n"
    "console window, and the projector shows it to the congregation in large,\n"
    "easy-to-read text on a plain colour or a picture.\n"
    "\n"
    "It comes with the King James Bible and its cross references, a starter\n"
    "library of public-domain hymns, a calendar of coming events, a rotation of\n"
    "favourite verses, blank and black screens and soft fades between pictures.\n"
    "With only one monitor it runs in a practice mode.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VERSALUM_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VERSALUM_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The motion backgrounds play through Qt Multimedia's GStreamer backend: its decoders are plugins, which no
# library links, so the shared-library scan cannot find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav")
# Free fonts that stand in for the projection fonts Windows machines have; xdg-open opens the manual.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-core, fonts-open-sans, fonts-liberation2, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
