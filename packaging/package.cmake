# SPDX-License-Identifier: GPL-3.0-or-later
# Installing into a prefix (`cmake --install`). The Debian packages (debian/,
# `dpkg-buildpackage -b`) take the game from component game and the services
# from component services.
include(GNUInstallDirs)

set(ZARNET_WEB_SITE "https://zarnet.org" CACHE STRING
    "The game's web site; the desktop metadata names its screenshots under /screenshots there")
set(ZARNET_SHARED_DIR ${CMAKE_INSTALL_DATADIR}/zarnet)
set(package_out ${CMAKE_BINARY_DIR}/packaging)

# The game's name in every language of the word table, for the menu entry and the metadata.
set(words ${CMAKE_SOURCE_DIR}/i18n/words.tsv)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${words})
file(STRINGS ${words} languages REGEX "^id\t")
file(STRINGS ${words} names ENCODING UTF-8 REGEX "^GameName\t")
string(REPLACE "\t" ";" languages "${languages}")
string(REPLACE "\t" ";" names "${names}")
list(LENGTH languages count)
list(LENGTH names name_count)
if(NOT count EQUAL 11 OR NOT name_count EQUAL 11)
  message(FATAL_ERROR "words.tsv: the header or the GameName row does not have ten languages")
endif()
list(GET names 1 ZARNET_NAME)
set(ZARNET_DESKTOP_NAMES "Name=${ZARNET_NAME}")
set(ZARNET_METAINFO_NAMES "  <name>${ZARNET_NAME}</name>")
foreach(i RANGE 2 10)
  list(GET languages ${i} lang)
  list(GET names ${i} name)
  if(lang STREQUAL "zh")
    set(lang zh_CN)  # the word table's Chinese is the simplified script
  endif()
  string(APPEND ZARNET_DESKTOP_NAMES "\nName[${lang}]=${name}")
  string(APPEND ZARNET_METAINFO_NAMES "\n  <name xml:lang=\"${lang}\">${name}</name>")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/zarnet.desktop.in ${package_out}/${ZARNET_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zarnet.metainfo.xml.in ${package_out}/${ZARNET_APP_ID}.metainfo.xml @ONLY)
# The manual pages, with the version.
foreach(page zarnet.6 zarnet-netbot.6 zarnet-services.8)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/man/${page}.in ${package_out}/man/${page} @ONLY)
endforeach()

# The icon, painted by the art tool.
set(icons)
foreach(size 16 24 32 48 64 128 256 512)
  list(APPEND icons ${package_out}/icons/hicolor/${size}x${size}/apps/${ZARNET_APP_ID}.png)
endforeach()
list(APPEND icons ${package_out}/icons/hicolor/scalable/apps/${ZARNET_APP_ID}.svg)
add_custom_command(
  OUTPUT ${icons}
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
          $<TARGET_FILE:zarnet-artgen> --icons ${package_out}/icons ${ZARNET_APP_ID}
  DEPENDS zarnet-artgen
  COMMENT "Painting the desktop icon"
  VERBATIM)
add_custom_target(zarnet_icons ALL DEPENDS ${icons})

# Fresh player lists for the installation: the build's own program folder holds
# lists a developer has played with.
set(lists ${package_out}/lists/Zarnet.clb ${package_out}/lists/Zarnet.net)
add_custom_command(
  OUTPUT ${lists}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${lists}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_out}/lists
  COMMAND zarnet-listfiles ${package_out}/lists
  DEPENDS zarnet-listfiles
  VERBATIM)
add_custom_target(zarnet_installed_lists ALL DEPENDS ${lists})

# --- the game ---
# Games go to PREFIX/games, as Debian places them; PREFIX/share/zarnet sits beside it.
set(ZARNET_GAMES_DIR games CACHE STRING "Where the game and its bot are installed, under the prefix")
install(TARGETS zarnet zarnet-netbot RUNTIME DESTINATION ${ZARNET_GAMES_DIR} COMPONENT game)
set(libraries)
foreach(lib KuvCards06A KuvCards06B KuvCards06C KuvBackG03 KuvCGraph1 KuvCVoice3 KuvCalendar01)
  list(APPEND libraries ${ZARNET_PROGRAM_DIR}/${lib}.dll)
endforeach()
install(FILES ${libraries} ${lists} DESTINATION ${ZARNET_SHARED_DIR} COMPONENT game)
install(FILES ${package_out}/${ZARNET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT game)
install(FILES ${package_out}/${ZARNET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT game)
install(DIRECTORY ${package_out}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
install(FILES ${package_out}/man/zarnet.6 ${package_out}/man/zarnet-netbot.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)

# The metadata's screenshots (zarnet.metainfo.xml.in names the same, with their sizes)
# are taken from the game itself when it is installed,
# so an ordinary build does not pay for them.
set(shots ${package_out}/screenshots)
set(ZARNET_SCREENSHOTS menu_large deal_large dealover_small)
install(CODE "
  file(REMOVE_RECURSE \"${shots}\")
  execute_process(
    COMMAND \"${CMAKE_CURRENT_LIST_DIR}/take-screenshots\" \"$<TARGET_FILE:zarnet-screens>\" \"${shots}\"
    RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR \"the screenshots were not taken\")
  endif()
  foreach(shot ${ZARNET_SCREENSHOTS})
    file(INSTALL \"${shots}/\${shot}.png\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${ZARNET_SHARED_DIR}/screenshots\")
  endforeach()
" COMPONENT game)

# --- the services ---
# A daemon: PREFIX/sbin, its manual in section 8. The Debian package adds the
# system unit and the user.
install(TARGETS zarnet-services RUNTIME DESTINATION ${CMAKE_INSTALL_SBINDIR} COMPONENT services)
install(FILES ${package_out}/man/zarnet-services.8 DESTINATION ${CMAKE_INSTALL_MANDIR}/man8
        COMPONENT services)
# The configuration lives in /etc for a /usr installation and in PREFIX/etc for
# any other; it may hold the database password, so only root reads it (the unit
# hands it to the services as a credential).
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(etc /etc)
  else()
    set(etc \"\${CMAKE_INSTALL_PREFIX}/etc\")
  endif()
  file(INSTALL \"${CMAKE_CURRENT_LIST_DIR}/zarnet-services.conf\" DESTINATION \"\${etc}\"
       PERMISSIONS OWNER_READ OWNER_WRITE)
" COMPONENT services)
