#!/usr/bin/env bash
# The README's console example, typed as it stands in a folder that holds the
# clone's build and samples, with its /tmp/ replaced by a fresh folder so that
# nothing outside is touched: a command followed by "# " lines must print
# them; one with a comment of its own must succeed.
set -uo pipefail
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$root/build" "$root/samples" "$work/"
mkdir "$work/tmp" "$work/シナリオ"
cp "$root/samples/sample.snr" "$work/シナリオ/"

commands=()
shown=()
while IFS= read -r line; do
  if [[ $line == '# '* ]]; then
    shown[-1]+=${shown[-1]:+$'\n'}${line#'# '}
  else
    commands+=("${line%%   #*}")
    shown+=("")
  fi
done < <(sed -n '/^例（`samples\/sample.snr`/,/^```$/p' "$root/README.md" | sed '1,/^```sh$/d;/^```$/d')
[ ${#commands[@]} -gt 0 ] || { echo "FAIL: no example in the README"; exit 1; }

failed=0
for i in "${!commands[@]}"; do
  command=${commands[i]//\/tmp\//$work/tmp/}
  printed=$(cd "$work" && bash -c "$command" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || { echo "FAIL (exit $status): ${commands[i]}"; failed=1; }
  expected=${shown[i]//\/tmp\//$work/tmp/}
  if [ -n "$expected" ] && [ "$printed" != "$expected" ]; then
    printf 'FAIL: %s\n---- printed:\n%s\n---- the README shows:\n%s\n' "${commands[i]}" "$printed" "${shown[i]}"
    failed=1
  fi
done
[ -f "$work/シナリオ/sample_rnm.snr" ] || { echo "FAIL: the folder example made no シナリオ/sample_rnm.snr"; failed=1; }
echo "${#commands[@]} commands of the README's example as typed"
exit $failed
