#!/usr/bin/env python3
"""Checks the Windows user's guide as Notepad and a Windows user meet it.

Given the zip, it reads README.txt from the zip's top folder (and requires that
the repository's README.md is not there); given a text file, it reads that.
The guide must be UTF-8 with a byte-order mark and CR LF line ends, hold no
build steps, and name the console tool's options and exit codes; with --cli,
the options are those that the tool's own --help lists.
"""
import argparse
import re
import subprocess
import sys
import zipfile

BUILD_WORDS = ["cmake", "ninja", "apt-get", "git clone", "scripts/", "ビルド", "Visual Studio",
               "windeployqt", "mingw"]
FIXED_OPTIONS = ["--start", "--include-subroutines", "--dry-run", "--help", "--version"]


def guide_bytes(path):
    if not path.endswith(".zip"):
        with open(path, "rb") as f:
            return f.read(), []
    problems = []
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        guides = [n for n in names if re.fullmatch(r"[^/]+/README\.txt", n)]
        if len(guides) != 1:
            return None, [f"no README.txt in the zip's top folder: {names}"]
        if any(n.endswith("/README.md") for n in names):
            problems.append("the zip still holds README.md")
        return archive.read(guides[0]), problems


def options_of(cli):
    help_text = subprocess.run([cli, "--help"], capture_output=True, check=True, text=True).stdout
    return sorted(set(re.findall(r"--[a-z-]+", help_text)))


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
    codes = re.search(r"^終了コード[^\r\n]*:\r\n\r\n(.*?)\r\n\r\n", text, re.S | re.M)
    for code in ["0", "1", "2", "64"]:
        if not codes or not re.search(rf"^ +{code} ", codes.group(1), re.M):
            problems.append(f"exit code {code} not described")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("guide", help="the zip, or README.txt itself")
    parser.add_argument("--cli", help="rumitaku-cli, whose --help lists the options")
    args = parser.parse_args()
    data, problems = guide_bytes(args.guide)
    if data is not None:
        problems += check(data, options_of(args.cli) if args.cli else FIXED_OPTIONS)
    for problem in problems:
        print(f"{args.guide}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
