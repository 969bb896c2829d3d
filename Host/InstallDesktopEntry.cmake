# SPDX-License-Identifier: MIT
# Copyright (c) 2026 Cuebolt developers
# Run by cmake --install: writes the "Cuebolt" desktop entry that opens the installed pane in the
# installed host, and the hidden one of the installed listener, by which KWin (KDE Plasma) grants it
# the window management and fake input that reach native Wayland windows: KWin gives them only to
# the program named first in the Exec= of an entry that lists them. CUEBOLT_DESKTOP_ENTRY_DRAFT is
# where the first file is put together (the second beside it), CUEBOLT_INSTALL_BUNDLES_DIR the
# bundles' folder under the prefix.

# One Exec argument: quoted, with the characters that quoting reserves escaped, then escaped once
# more as a desktop-entry string; % is the field-code character.
function(cuebolt_exec_argument out path)
  if(path MATCHES "\n")
    message(FATAL_ERROR "cannot name ${path} in a desktop entry: it holds a line break")
  endif()
  string(REPLACE "\\" "\\\\" quoted "${path}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()

set(applications "${CMAKE_INSTALL_PREFIX}/${CUEBOLT_INSTALL_BUNDLES_DIR}")
cuebolt_exec_argument(host "${applications}/System Preferences.app/Contents/MacOS/System Preferences")
cuebolt_exec_argument(pane "${applications}/Cuebolt.prefPane")
cuebolt_exec_argument(listener
  "${applications}/Cuebolt.prefPane/Contents/Resources/CueboltListener.app/Contents/MacOS/CueboltListener")
get_filename_component(drafts "${CUEBOLT_DESKTOP_ENTRY_DRAFT}" DIRECTORY)

file(WRITE "${CUEBOLT_DESKTOP_ENTRY_DRAFT}" "[Desktop Entry]
Type=Application
Name=Cuebolt
Comment=Assign MIDI System Exclusive messages to the music application's transport keys
Exec=${host} ${pane}
Icon=cuebolt
Terminal=false
Categories=AudioVideo;Audio;Midi;
Keywords=MIDI;SysEx;transport;remote control;
")
file(INSTALL "${CUEBOLT_DESKTOP_ENTRY_DRAFT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")

file(WRITE "${drafts}/cuebolt-listener.desktop" "[Desktop Entry]
Type=Application
Name=Cuebolt Listener
Comment=Presses the music application's transport keys when a MIDI controller asks
Exec=${listener}
Icon=cuebolt
Terminal=false
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input,org_kde_plasma_window_management
")
file(INSTALL "${drafts}/cuebolt-listener.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
