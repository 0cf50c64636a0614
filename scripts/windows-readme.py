#!/usr/bin/env python3
"""Makes the zip's README.txt from its template: the version and the change
history (CHANGELOG.md, as plain text) filled in, UTF-8 with a byte-order mark
and CR LF line ends, as Notepad shows it best.

Usage: windows-readme.py TEMPLATE CHANGELOG VERSION OUTPUT
"""
import re
import sys


def plain_history(markdown):
    """The versions of CHANGELOG.md, each under a ● heading with its items as ・ lines;
    the items for Linux alone ("- Linux: …", with their lines below) are left out."""
    lines = []
    started = False
    linux_only = False
    for line in markdown.splitlines():
        heading = re.match(r"## +(.*)", line)
        if heading:
            if started:
                lines.append("")
            lines.append("● " + heading.group(1).strip())
            started = True
            linux_only = False
        elif not started:
            continue  # the title and the note above the first version
        elif line.startswith("- "):
            linux_only = line.startswith("- Linux:")
            if not linux_only:
                lines.append("  ・" + line[2:])
        elif line.strip() and not linux_only:
            lines.append("    " + line.strip())
    return "\n".join(lines).replace("`", "")


def main():
    template, changelog, version, output = sys.argv[1:5]
    with open(template, encoding="utf-8-sig") as f:
        text = f.read().replace("\r\n", "\n")
    with open(changelog, encoding="utf-8") as f:
        history = plain_history(f.read())
    if "@VERSION@" not in text or "@CHANGELOG@" not in text:
        sys.exit(f"{template}: no @VERSION@ or @CHANGELOG@ to fill in")
    text = text.replace("@VERSION@", version).replace("@CHANGELOG@", history)
    with open(output, "wb") as f:
        f.write(b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8"))


if __name__ == "__main__":
    main()
