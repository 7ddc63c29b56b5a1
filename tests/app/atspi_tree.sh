#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window suite's screen-reader fixture on a private D-Bus session
# with its own accessibility bus, and reads the tree through AT-SPI.
# Usage: atspi_tree.sh TEST_PROGRAM (under under_wm.sh). Exit 77 (a skip)
# when a tool is missing or the accessibility bus does not start.
for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" > /dev/null || [ -x "$tool" ] || { echo "$tool is not installed"; exit 77; }
done
/usr/bin/python3 -c "import gi; gi.require_version('Atspi', '2.0')" 2> /dev/null ||
  { echo "the AT-SPI library for Python (gir1.2-atspi-2.0, python3-gi) is not installed"; exit 77; }
here=$(dirname "$0")
program=$1
exec dbus-run-session -- sh -c '
  # Asking the session bus for the accessibility bus starts its launcher
  # (bus activation), which answers once that bus runs.
  i=0
  until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      > /dev/null 2>&1; do
    i=$((i + 1))
    if [ $i -ge 50 ]; then
      echo "the AT-SPI bus did not start"
      exit 77
    fi
    sleep 0.1
  done
  done_file=$(mktemp -u)
  ZARNET_ATSPI_DONE=$done_file QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$1" --gtest_filter=*HoldsTheTableForAScreenReader* > "$done_file.log" 2>&1 &
  app=$!
  /usr/bin/python3 "$2/atspi_tree.py" "$(basename "$1")" "$done_file"
  result=$?
  wait $app
  app_result=$?
  [ $app_result -eq 0 ] || cat "$done_file.log"
  rm -f "$done_file" "$done_file.log"
  [ $result -eq 0 ] && [ $app_result -eq 0 ]
' sh "$program" "$here"
