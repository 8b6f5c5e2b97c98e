#!/usr/bin/env bash
# Opens the page that the Windows export test keeps in a real browser,
# Debian's headless Chromium, and checks what a reader of it sees: every chart
# loaded at 365 x 240, the one whose period name lies outside every ANSI code
# page among them, and the history table with its rows.
# Usage: export_in_browser.sh EXPORT_FOLDER
set -euo pipefail
export_folder=${1:?usage: export_in_browser.sh EXPORT_FOLDER}
if [ ! -f "$export_folder/Lumidor Export.html" ]; then
  echo "no exported page in $export_folder" >&2
  exit 1
fi
if ! command -v chromium >/dev/null; then
  echo "chromium is missing: scripts/setup.sh installs it" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$export_folder" "$work/page"
# The page is left as written: a page beside it loads it into a frame and,
# once the frame has loaded with every image it links or failed to, writes
# what it found into its own body. Reading a file page's frame needs
# --allow-file-access-from-files.
cat >"$work/page/check.html" <<'PAGE'
<!DOCTYPE html>
<html><head><meta charset="utf-8"></head><body>
<iframe id="export" src="Lumidor%20Export.html" style="width: 1200px; height: 1600px"></iframe>
<pre id="result">the exported page did not load</pre>
<script>
document.getElementById("export").addEventListener("load", function () {
  const page = this.contentDocument;
  const lines = [];
  for (const image of page.images)
    lines.push(image.getAttribute("src") + " " + image.naturalWidth + " x " + image.naturalHeight);
  for (const row of page.querySelectorAll("table tr"))
    if (row.offsetHeight > 0)
      lines.push(Array.from(row.cells, cell => cell.innerText).join(" | "));
  document.getElementById("result").textContent = lines.join("\n");
});
</script>
</body></html>
PAGE

# What the export test exported: two weeks and a year, each chart in its
# size, and the history's two rows, the head and the one session.
expected='Images/2011-42.png 365 x 240
Images/Ω-1.png 365 x 240
Images/2011.png 365 x 240
PC eingeschaltet | PC ausgeschaltet
Mittwoch, 19.10.2011 - 08:15:00 | Mittwoch, 19.10.2011 - 17:40:05'

# Without the background services switched off, Chromium keeps trying to
# reach the network, which this machine's firewall refuses.
if ! dom=$(timeout 120 chromium --headless --no-sandbox --disable-gpu --disable-quic \
  --no-first-run --disable-background-networking --disable-component-update --disable-sync \
  --user-data-dir="$work/profile" --allow-file-access-from-files \
  --dump-dom "file://$work/page/check.html" 2>"$work/chromium.log"); then
  echo "chromium failed:" >&2
  cat "$work/chromium.log" >&2
  exit 1
fi
result=$(printf '%s\n' "$dom" | sed -n '/<pre id="result">/,/<\/pre>/p' |
  sed -e 's/.*<pre id="result">//' -e 's/<\/pre>.*//')
if [ "$result" != "$expected" ]; then
  echo "The browser showed the exported page otherwise than expected:" >&2
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$result") >&2 || true
  exit 1
fi
echo "$result"
