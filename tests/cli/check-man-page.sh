#!/usr/bin/env bash
# Reads the manual pages installed into the prefix (the tests' install) as a
# user would: each must format without a warning at 80 columns and have its
# sections. That rumitaku-cli(1) names every option and exit status of --help,
# with the same reasons, user_texts.py checks against the page's source.
#   check-man-page.sh PREFIX PAGE...   (PAGE: rumitaku-cli, rumitaku)
set -euo pipefail
prefix=$1
shift
export LANG=C.UTF-8 MANWIDTH=80
missing=0
for name in "$@"; do
  page=$prefix/share/man/man1/$name.1
  [ -f "$page" ] || { echo "no man page at $page"; missing=1; continue; }
  warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "man -l $page warns:"; echo "$warnings"; missing=1; }
  text=$(man -l "$page")
  for heading in 名前 書式 説明 オプション 終了ステータス 例; do
    grep -q "^$heading" <<<"$text" || { echo "$name: no section $heading"; missing=1; }
  done
  grep -q "^ *$name - " <<<"$text" || { echo "$name: the name line does not name $name"; missing=1; }
done
exit $missing
