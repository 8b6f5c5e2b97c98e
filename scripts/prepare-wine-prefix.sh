#!/usr/bin/env bash
# Brings a Wine prefix up to date for Lumidor.exe: Wine's own services, the
# fonts that come with Wine, and who draws the window frames.
#  - Debian installs Wine's fonts (Tahoma, MS Sans Serif, Marlett for the
#    caption buttons) to /usr/share/wine/fonts, where this Wine does not look;
#    the prefix's Fonts folder is read.
#  - In a virtual display (Xvfb, the default here) no window manager runs, so
#    Wine draws the title bars itself, or a screenshot would lack them. With
#    --window-manager (a real display) that setting is taken out again, so a
#    prefix once used for the tests does not keep Wine's frames.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the prefix}"
frames=wine
case "${1:-}" in
  "") ;;
  --window-manager) frames=window-manager ;;
  *) echo "usage: prepare-wine-prefix.sh [--window-manager]" >&2; exit 2 ;;
esac
mkdir -p "$WINEPREFIX"
wineboot -u >/dev/null 2>&1 </dev/null || true

fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
  cp -u /usr/share/wine/fonts/* "$fonts/"
fi

# Reading user.reg spares a Wine start when the setting is already as wanted.
# Wine writes that file some seconds after a change, so a stale answer only
# costs one needless (idempotent) reg call.
key='HKCU\Software\Wine\AppDefaults\Lumidor.exe\X11 Driver'
undecorated=$(awk -v section='[Software\\\\Wine\\\\AppDefaults\\\\Lumidor.exe\\\\X11 Driver]' '
  /^\[/ { inside = index($0, section) == 1 }
  inside && $0 == "\"Decorated\"=\"N\"" { print "yes" }' "$WINEPREFIX/user.reg" 2>/dev/null || true)
if [ "$frames" = wine ] && [ -z "$undecorated" ]; then
  wine reg add "$key" /v Decorated /d N /f >/dev/null 2>&1 </dev/null || true
elif [ "$frames" = window-manager ] && [ -n "$undecorated" ]; then
  wine reg delete "$key" /v Decorated /f >/dev/null 2>&1 </dev/null || true
fi
