#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's own prefix in build/.
# Used by ctest as the cross-compiling emulator and by make run.
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
# Wine creates the prefix itself on first use.
mkdir -p "$WINEPREFIX"
exec wine "$@"
