#!/usr/bin/env bash
# Reads the rumitaku-cli(1) installed into the prefix (the tests' install) as
# a user would: it must format without a warning at 80 columns, and name
# every option of --help and every exit status.
set -euo pipefail
prefix=$1
cli=$2
page=$prefix/share/man/man1/rumitaku-cli.1
[ -f "$page" ] || { echo "no man page at $page"; exit 1; }

export LANG=C.UTF-8 MANWIDTH=80
warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "man -l warns:"; echo "$warnings"; exit 1; }
text=$(man -l "$page")

missing=0
for option in $("$cli" --help | grep -oE -- '--[a-z-]+' | sort -u); do
  grep -qF -- "$option" <<<"$text" || { echo "not in the man page: $option"; missing=1; }
done
statuses=$(sed -n '/^終了ステータス/,/^例/p' <<<"$text")
for status in 0 1 2 3 64; do
  grep -qE "^ +$status +" <<<"$statuses" || { echo "exit status $status not described"; missing=1; }
done
for heading in 名前 書式 説明 オプション 終了ステータス 例; do
  grep -q "^$heading" <<<"$text" || { echo "no section $heading"; missing=1; }
done
exit $missing
