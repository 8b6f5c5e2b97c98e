# The Wine settings of every run of the Windows build, sourced by the scripts
# that start Wine: the project's own prefix in build/, no debug output, no
# Mono or Gecko installer dialogs (the program needs neither), and no
# winemenubuilder. Wine starts that tool whenever a shortcut is saved in the
# Start Menu; it opens the new Lumidor.lnk without leave to delete it, so a
# removal right after the saving fails for as long as it runs, and it copies
# every shortcut into the host's own menus. A value already set in the
# environment is kept.
project_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$project_top/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
