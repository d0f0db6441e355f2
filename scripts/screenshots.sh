#!/usr/bin/env bash
# Makes the README's pictures in docs/images by walking vivarix-headless through its screens,
# so that they always show what the program itself draws.
#
#   scripts/screenshots.sh                       builds vivarix-headless in build/ first
#   scripts/screenshots.sh PATH/vivarix-headless uses that one
#
# The pictures are written as the runner writes them: 320 x 200 for the graphics screens,
# 640 x 200 for the text pages. The speed-test figures are this machine's own. The animation,
# glider-gun.gif, is the runner's recording of the 4:3 screen (1280 x 960) at the window's 1x.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -gt 1 ]; then
  echo "usage: $0 [PATH/TO/vivarix-headless]" >&2
  exit 2
fi
if [ $# -eq 1 ]; then
  headless=$(realpath "$1")
else
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build" -j"$(nproc)" --target vivarix-headless >/dev/null
  headless=$root/build/vivarix-headless
fi

# The program runs in a scratch folder holding a copy of the collection, so that the read
# dialog finds GLIDER.LIF whichever binary this is and nothing is written into the tree.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root"/patterns/collection/*.LIF "$work"/

# Each {shot} is taken when the program next waits for a key, just before that key is typed.
# A page that ends on any key drains the keys after it as well: the key after such a page
# waits ({wait 5}) until the program asks for it again.
keys=''
keys+='{shot title.png}x'                # the title page; any key opens the first main menu
keys+='r{wait 100}{shot running.png}x'   # run about 300 generations, then open the menu
keys+='{shot main-menu.png}e'            # the main menu over the running field
keys+='{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}'
keys+='{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}'
keys+='{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}{Left}'
keys+='{Ins}{Right}{Down}{Ins}{Down}{Ins}{Left}{Ins}{Left}{Ins}'  # a glider drawn by hand
keys+='{PgUp}{PgUp}{PgUp}{Right}{Right}{shot edit-menu.png}'      # the cursor beside it
keys+='rglider{Enter}{Down}{Down}{Down}{Right}{Right}{shot read-dialog.png} '
keys+='{F1}s{shot speed-menu.png}t{shot speed-results.png}x{wait 5}'
keys+='c{shot color-menu.png}a{shot color-menu-black.png}{F1}'  # background A: black
keys+='a{shot about-1.png}x{wait 5}{shot about-2.png}x{wait 5}q'

cd "$work"
status=0
"$headless" --keys "$keys" || status=$?
if [ "$status" -ne 0 ]; then
  echo "$0: vivarix-headless ended with status $status; docs/images left as they were" >&2
  exit 1
fi

# A Gosper glider gun in the top left corner of an empty field, recorded for 120 groups of
# three generations (two seconds at 180 generations a second) from the moment R runs it.
keys='xecrgosper{Enter}'
keys+=$(printf '{Left}%.0s' $(seq 59))$(printf '{Up}%.0s' $(seq 44))
keys+=' {F1}r{record glider-gun.gif}{wait 119}{stop}xq'
"$headless" --keys "$keys" || status=$?
if [ "$status" -ne 0 ]; then
  echo "$0: vivarix-headless ended with status $status recording the gun; docs/images left as they were" >&2
  exit 1
fi

pictures=(title.png running.png main-menu.png edit-menu.png read-dialog.png speed-menu.png
  speed-results.png color-menu.png color-menu-black.png about-1.png about-2.png glider-gun.gif)
mkdir -p "$root/docs/images"
for picture in "${pictures[@]}"; do
  mv "$work/$picture" "$root/docs/images/"
done
echo "docs/images: ${#pictures[@]} pictures written"
