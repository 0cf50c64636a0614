#!/usr/bin/env python3
"""Checks the Windows user's guide as Notepad and a Windows user meet it.

Given the zip, it reads README.txt from the zip's top folder (and requires that
the repository's README.md is not there); given a text file, it reads that.
The guide must be UTF-8 with a byte-order mark and CR LF line ends, hold no
build steps, and name the console tool's options and exit codes (in order,
each with its reasons, as user_texts.py reads them); with --cli,
the options are those that the tool's own --help lists. It gives the version
of the programs (in the zip: the version resource of both .exe files; else
what --cli --version says), what it runs on, the licence, the disclaimer, what
to do when SmartScreen stops an unsigned program, and a change history that
holds every version and item of --changelog but those for Linux alone, and no
word of what only Linux has.
"""
import argparse
import os
import re
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from user_texts import code_problems, windows_readme_codes  # noqa: E402

BUILD_WORDS = ["cmake", "ninja", "apt-get", "git clone", "scripts/", "ビルド", "Visual Studio",
               "windeployqt", "mingw"]
FIXED_OPTIONS = ["--start", "--include-subroutines", "--dry-run", "--help", "--version"]


SECTIONS = ["動作環境", "ライセンス", "免責事項", "更新履歴"]
# What only Linux has, which a Windows user's history must not mention.
LINUX_WORDS = ["Linux:", "NFS", "FUSE", "リース", "man rumitaku", "閉じた標準入力", "Debian", ".deb"]


def resource_version(exe):
    """The FileVersion string of a program's version resource (UTF-16)."""
    key = "FileVersion".encode("utf-16-le") + b"\0\0"
    at = exe.find(key)
    if at < 0:
        return None
    at += len(key)
    at += at % 4  # the value starts on a 32-bit boundary
    value = re.match(rb"((?:[0-9.]\0)+)\0\0", exe[at:])
    return value.group(1).decode("utf-16-le") if value else None


def guide_bytes(path):
    """The guide, the versions of the programs beside it, and what is wrong already."""
    if not path.endswith(".zip"):
        with open(path, "rb") as f:
            return f.read(), set(), []
    problems = []
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        guides = [n for n in names if re.fullmatch(r"[^/]+/README\.txt", n)]
        if len(guides) != 1:
            return None, set(), [f"no README.txt in the zip's top folder: {names}"]
        if any(n.endswith("/README.md") for n in names):
            problems.append("the zip still holds README.md")
        versions = set()
        for exe in ("rumitaku.exe", "rumitaku-cli.exe"):
            inside = [n for n in names if n.endswith("/" + exe)]
            version = resource_version(archive.read(inside[0])) if inside else None
            if version is None:
                problems.append(f"no version resource in {exe}")
            else:
                versions.add(version)
        return archive.read(guides[0]), versions, problems


def options_of(cli):
    help_text = subprocess.run([cli, "--help"], capture_output=True, check=True, text=True).stdout
    return sorted(set(re.findall(r"--[a-z-]+", help_text)))


def section(text, name):
    found = re.search(rf"^■ {name}[^\r\n]*\r\n-+\r\n(.*?)(?=^■ |\Z)", text, re.S | re.M)
    return found.group(1) if found else None


def check_additions(text, versions, changelog):
    problems = []
    if "@VERSION@" in text or "@CHANGELOG@" in text:
        problems.append("the version or the history was not filled in")
    stated = re.search(r"^版 ([0-9.]+)", text, re.M)
    if not stated:
        problems.append("no version line (版 …)")
    elif versions and {stated.group(1)} != versions:
        problems.append(f"the guide gives version {stated.group(1)}, the programs {sorted(versions)}")
    for name in SECTIONS:
        if section(text, name) is None:
            problems.append(f"no section ■ {name}")
    smartscreen = section(text, r"初めて開くとき")
    if not smartscreen or not re.search(r"「詳細情報」.*「実行」", smartscreen, re.S):
        problems.append("no way past SmartScreen (詳細情報 → 実行)")
    licence = section(text, "ライセンス") or ""
    if "MIT" not in licence or "LICENSE.txt" not in licence:
        problems.append("the licence section names neither MIT nor LICENSE.txt")
    history = section(text, "更新履歴") or ""
    versions_listed, items = changelog
    for version in versions_listed:
        if f"● {version}" not in history:
            problems.append(f"the history lacks {version}")
    for word in LINUX_WORDS:
        if word in history:
            problems.append(f"the history mentions what only Linux has: {word!r}")
    for item in items:
        if item.startswith("Linux:"):
            continue
        if item.replace("`", "") not in history:
            problems.append(f"the history lacks the item {item!r}")
    return problems


def check(data, options):
    problems = []
    bom = b"\xef\xbb\xbf"
    if not data.startswith(bom):
        problems.append("no UTF-8 byte-order mark")
    try:
        text = data.removeprefix(bom).decode("utf-8")
    except UnicodeDecodeError as error:
        return problems + [f"not UTF-8: {error}"]
    lone = len(re.findall(r"\r(?!\n)|(?<!\r)\n", text))
    if lone:
        problems.append(f"{lone} line ends that are not CR LF")
    if not text.endswith("\r\n"):
        problems.append("the last line has no CR LF")
    for word in BUILD_WORDS:
        if word.lower() in text.lower():
            problems.append(f"build steps: mentions {word!r}")
    for name in ["rumitaku.exe", "rumitaku-cli.exe", "_rnm.snr"] + options:
        if name not in text:
            problems.append(f"does not mention {name}")
    problems += code_problems("README.txt", windows_readme_codes(text))
    return problems


def changelog_entries(path):
    """The versions of CHANGELOG.md and the first line of each of its items."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return re.findall(r"^## +(.+?)\s*$", text, re.M), re.findall(r"^- +(.+?)\s*$", text, re.M)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("guide", help="the zip, or README.txt itself")
    parser.add_argument("--cli", help="rumitaku-cli, whose --help lists the options")
    parser.add_argument("--changelog", help="CHANGELOG.md, whose versions the history holds")
    args = parser.parse_args()
    data, versions, problems = guide_bytes(args.guide)
    if args.cli:
        said = subprocess.run([args.cli, "--version"], capture_output=True, check=True, text=True)
        versions.add(said.stdout.split()[-1])
    if data is not None:
        problems += check(data, options_of(args.cli) if args.cli else FIXED_OPTIONS)
        text = data.removeprefix(b"\xef\xbb\xbf").decode("utf-8", "replace")
        changelog = changelog_entries(args.changelog) if args.changelog else ([], [])
        problems += check_additions(text, versions, changelog)
    for problem in problems:
        print(f"{args.guide}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
