# The Wine settings of every run of the Windows build, sourced by the scripts
# that start Wine: the project's own prefix in build/, no debug output, and no
# Mono or Gecko installer dialogs (the program needs neither). A value already
# set in the environment is kept.
project_top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${WINEPREFIX:-$project_top/build/wineprefix}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
