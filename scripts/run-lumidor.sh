#!/usr/bin/env bash
# Starts Lumidor.exe in viewing mode under Wine from build/run/, so its data
# folder build/run/Data survives rebuilds. On a display it simply runs. Without
# one it starts a virtual display, waits for the window, saves a screenshot to
# build/lumidor-screenshot.png and closes the program as Windows would. Every
# wait there is bounded: a program that hangs is killed, never waited for.
#
# LUMIDOR_DPI=144 (or 120, 192, ...) shows it at that display scale (150 %):
# Wine reads the scale from the prefix's registry when a program starts, so it
# is set there for this run and set back to 100 % afterwards.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
run_dir="$top/build/run"
exe="$top/build/windows/app/Lumidor.exe"
send="$top/build/windows/tools/lumidor-send.exe"
wine_run="$top/scripts/wine-run.sh"
window_seconds=60
exit_seconds=30

source "$top/scripts/wine-env.sh"

dpi=${LUMIDOR_DPI:-}
if [ -n "$dpi" ] && ! [[ "$dpi" =~ ^[0-9]+$ && "$dpi" -ge 96 && "$dpi" -le 480 ]]; then
  echo "LUMIDOR_DPI must be a number of dots per inch from 96 to 480 (150 %: 144)." >&2
  exit 2
fi
desktop_key='HKCU\Control Panel\Desktop'
# The program started next runs at the asked scale; the prefix goes back to
# 100 % before this script ends, for everything else.
scale_set=
set_scale() {
  [ -n "$dpi" ] || return 0
  scale_set=yes
  trap restore_scale EXIT
  wine reg add "$desktop_key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 </dev/null
}
restore_scale() {
  [ -n "$scale_set" ] || return 0
  scale_set=
  wine reg delete "$desktop_key" /v LogPixels /f >/dev/null 2>&1 </dev/null || true
}

mkdir -p "$run_dir"
cp "$exe" "$run_dir/Lumidor.exe"

if [ "${1:-}" != "--virtual-display" ]; then
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    bash "$top/scripts/prepare-wine-prefix.sh" --window-manager
    cd "$run_dir"
    set_scale
    "$wine_run" "$run_dir/Lumidor.exe"
    exit
  fi
  echo "No display: starting Lumidor in a virtual display for a screenshot."
  exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --virtual-display
fi

# True when process $1 ends within $2 seconds.
ends_within() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}

# lumidor-send, bounded even if Wine itself gets stuck.
to_lumidor() {
  timeout 30 "$wine_run" "$send" "$@"
}

bash "$top/scripts/prepare-wine-prefix.sh"
cd "$run_dir"
set_scale
"$wine_run" "$run_dir/Lumidor.exe" &
program=$!
status=0

# Short polls, so a program that ends early is noticed at once.
window_shown=
deadline=$((SECONDS + window_seconds))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$program" 2>/dev/null; do
  if to_lumidor wait 2; then
    window_shown=yes
    break
  fi
done

if [ -n "$window_shown" ]; then
  sleep 2
  # Just the window: lumidor-send prints its place on the screen as WxH+X+Y.
  geometry=$(to_lumidor geometry | tr -d '\r') || geometry=
  if [ -n "$geometry" ] &&
     import -window root -crop "$geometry" +repage "$top/build/lumidor-screenshot.png"; then
    echo "Screenshot: build/lumidor-screenshot.png"
  else
    echo "The screenshot failed." >&2
    status=1
  fi
else
  echo "Lumidor's window did not appear within ${window_seconds}s." >&2
  status=1
fi

# Also when the window never showed: it may come late, and a close lets the
# program end as it would on Windows.
to_lumidor close >/dev/null 2>&1 || true
if ends_within "$program" "$exit_seconds"; then
  code=0
  wait "$program" || code=$?
  echo "Lumidor ended with exit code $code."
  [ "$code" -eq 0 ] || status=$code
else
  echo "Lumidor did not end within ${exit_seconds}s; killing it." >&2
  kill "$program" 2>/dev/null || true
  status=1
fi
restore_scale
# Ends Wine's services and whatever of the program is left.
wineserver -k >/dev/null 2>&1 || true
ends_within "$program" 10 || kill -KILL "$program" 2>/dev/null || true
exit "$status"
