# Installing the game as a desktop application: the program in bin/, its
# assets in share/makeover/ (the program finds them there from its own
# place, so the tree can sit under any prefix), a desktop entry, icons at the
# usual sizes and AppStream metadata. CPack makes a Debian package of it
# (tools/package-deb).
include(GNUInstallDirs)

set(MAKEOVER_APP_ID "com.example.makeoverparty" CACHE STRING
    "Reverse-DNS id of the application (desktop entry, icon and metadata names)")

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/packaging")
configure_file("${packaging}/makeover.desktop.in" "${generated}/${MAKEOVER_APP_ID}.desktop" @ONLY)
configure_file("${packaging}/makeover.metainfo.xml.in" "${generated}/${MAKEOVER_APP_ID}.metainfo.xml" @ONLY)

# PNG icons drawn from the SVG at build time, by the game's own rasteriser.
set(MAKEOVER_ICON_SIZES 16 24 32 48 64 128 256 512)
add_executable(render-icon "${packaging}/render_icon.cpp")
target_link_libraries(render-icon PRIVATE core)
set(icon_pngs "")
foreach(size ${MAKEOVER_ICON_SIZES})
  list(APPEND icon_pngs "${generated}/icons/${size}.png")
endforeach()
add_custom_command(OUTPUT ${icon_pngs}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:render-icon>
          "${packaging}/makeover.svg" "${generated}/icons" ${MAKEOVER_ICON_SIZES}
  DEPENDS render-icon "${packaging}/makeover.svg"
  COMMENT "Drawing the icon at ${MAKEOVER_ICON_SIZES}")
add_custom_target(icons ALL DEPENDS ${icon_pngs})

install(TARGETS game RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${CMAKE_INSTALL_DATADIR}/makeover")
install(FILES "${generated}/${MAKEOVER_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${generated}/${MAKEOVER_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${packaging}/makeover.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps"
        RENAME "${MAKEOVER_APP_ID}.svg")
foreach(size ${MAKEOVER_ICON_SIZES})
  install(FILES "${generated}/icons/${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" RENAME "${MAKEOVER_APP_ID}.png")
endforeach()

# ---- the Debian package -------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "makeover")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "The Makeover Party team <makeover@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makeover game for children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "makeover game for children
 Pick one of six characters, clean and wash the face, paint make-up with the
 mouse or a finger, add eyes, tattoos, earrings, glitter and gems, and save a
 picture. In Chinese or English.")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# Library packages by Debian's own names, from what the program links; by
# hand the font (found through fontconfig at run time, never linked) and
# libcurl (loaded at the first download; 7.85 has CURLOPT_PROTOCOLS_STR).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei | fonts-noto-cjk, libcurl4 (>= 7.85.0)")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
include(CPack)
