#!/usr/bin/env bash
# Refreshes the translation sources from every tr() text of the client. Run it
# after adding or changing texts, then translate the new entries in Qt Linguist.
# English needs only the texts with a count (tr with %n): their singular and
# plural forms, which Qt picks only through a translation.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lupdate=$(command -v lupdate || echo /usr/lib/qt5/bin/lupdate)
"$lupdate" -no-obsolete -locations relative "$top/src" -ts "$top/resources/translations/talvex_zh_CN.ts"
"$lupdate" -pluralonly -no-obsolete -locations none "$top/src" -ts "$top/resources/translations/talvex_en.ts"
