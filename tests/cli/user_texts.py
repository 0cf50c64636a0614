#!/usr/bin/env python3
"""The four places where a user reads about rumitaku-cli agree: its --help, its
manual page, README.md and the Windows user's guide. Each lists the exit codes
in the order 0, 1, 2, 3, 64 and gives every code the reasons of the table below
and no reason of another code; each names every option of --help. The files
given with --spelling write フォルダー, never フォルダ alone.

Usage: user_texts.py --cli RUMITAKU-CLI --man PAGE.1.in --readme README.md
                     --windows-readme README.txt [--spelling FILE...]
"""
import argparse
import re
import subprocess
import sys

# What each exit code means, as the user reads it; blanks and Markdown's
# backticks do not count.
REASONS = {
    "0": ["成功"],
    "1": ["ファイルがない", "通常のファイルでない", "番号が9999を超える",
          "名前が重なって正しく置き換えられない", "シフトJISとして読めない",
          "読み込みの途中で変わった", "他のプログラムが書き込み中",
          "新しいファイルがシナリオファイルと同じファイル", "フォルダーに.snrがない",
          "ファイルのものと同じになる"],
    "2": ["書き出せない", "フォルダーを読めない", "結果を標準出力に書けない"],
    "3": ["--checkで、振り直すと内容が変わるファイルがあ"],
    "64": ["不明なオプション", "--startの値の誤り", "ファイルの指定がない"],
}
ORDER = ["0", "1", "2", "3", "64"]


def normalised(text):
    return re.sub(r"[\s`]", "", text)


def entries(lines, start):
    """The codes in the order they stand, each with its text, from lines whose
    entries start where start matches (its group 1 the code, group 2 the text)
    and go on over the lines that match nothing else."""
    found = []
    for line in lines:
        head = re.match(start, line)
        if head:
            found.append([head.group(1), head.group(2)])
        elif found:
            found[-1][1] += line
    return found


def section(text, first, end):
    lines = text.splitlines()
    at = next((i for i, line in enumerate(lines) if re.match(first, line)), None)
    if at is None:
        return []
    rest = lines[at + 1:]
    stop = next((i for i, line in enumerate(rest) if re.match(end, line)), len(rest))
    return rest[:stop]


def help_codes(text):
    return entries(section(text, r"^終了コード", r"^\S"), r"^  (\d+) +(.*)")


def readme_codes(text):
    return entries(section(text, r"^- 終了コード", r"^\S"), r"^  - (\d+) (.*)")


def windows_readme_codes(text):
    return entries(section(text, r"^終了コード", r"^\S"), r"^  (\d+) +(.*)")


def troff_plain(text):
    """The words of a manual page's source without its requests and escapes."""
    lines = []
    for line in text.splitlines():
        if line.startswith((".B ", ".I ")):
            line = line[3:]
        elif line.startswith("."):
            line = "." + line[1:3].strip()  # the request alone, as a boundary
        lines.append(re.sub(r"\\f[BIPR]|\\&", "", line).replace("\\-", "-").replace("\\ ", " "))
    return "\n".join(lines)


def man_codes(text):
    """From the section's source: .TP, the code alone on its line, its text, up
    to the next .TP or .PP."""
    found = []
    expect_code = taking = False
    for line in troff_plain(text).splitlines():
        if line in (".TP", ".PP"):
            expect_code, taking = line == ".TP", False
        elif expect_code and re.fullmatch(r"\d+", line.strip()):
            found.append([line.strip(), ""])
            expect_code, taking = False, True
        elif taking:
            found[-1][1] += line
    return found


def man_exit_section(text):
    """The source from .SH 終了ステータス to the next .SH."""
    at = text.index(".SH 終了ステータス")
    end = text.find("\n.SH ", at + 1)
    return text[at:] if end < 0 else text[at:end]


def code_problems(name, codes):
    problems = []
    order = [code for code, _ in codes]
    if order != ORDER:
        problems.append(f"{name}: exit codes {order}, not {ORDER}")
    texts = {code: normalised(text) for code, text in codes}
    for code, reasons in REASONS.items():
        for reason in reasons:
            if code in texts and reason not in texts[code]:
                problems.append(f"{name}: exit code {code} lacks 「{reason}」")
            for other, text in texts.items():
                if other != code and reason in text and not any(
                        reason in own for own in REASONS[other]):
                    problems.append(f"{name}: 「{reason}」 stands under {other}, not {code}")
    return problems


def options_of(help_text):
    options = set(re.findall(r"--[a-z][a-z-]*", help_text))
    if re.search(r"^  -  ", help_text, re.M):
        options.add("-")
    return sorted(options)


def option_problems(name, text, options):
    plain = text.replace("\\-", "-")
    problems = []
    for option in options:
        if option == "-":
            found = re.search(r"(^|[\s`（「])-($|[\s`）」])", plain, re.M)
        else:
            found = re.search(re.escape(option) + r"(?![a-z-])", plain)
        if not found:
            problems.append(f"{name}: does not name the option {option}")
    return problems


def spelling_problems(path):
    with open(path, encoding="utf-8-sig") as f:
        text = f.read()
    return [f"{path}:{number}: フォルダ without ー"
            for number, line in enumerate(text.splitlines(), 1)
            if re.search(r"フォルダ(?!ー)", line)]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--man", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--windows-readme", required=True)
    parser.add_argument("--spelling", nargs="*", default=[])
    args = parser.parse_args()

    help_text = subprocess.run([args.cli, "--help"], capture_output=True, check=True,
                               text=True).stdout
    sources = {}
    for name, path in (("man page", args.man), ("README.md", args.readme),
                       ("README.txt", args.windows_readme)):
        with open(path, encoding="utf-8-sig", newline=None) as f:
            sources[name] = f.read()
    problems = code_problems("--help", help_codes(help_text))
    problems += code_problems("man page", man_codes(man_exit_section(sources["man page"])))
    problems += code_problems("README.md", readme_codes(sources["README.md"]))
    problems += code_problems("README.txt", windows_readme_codes(sources["README.txt"]))
    options = options_of(help_text)
    for name, text in sources.items():
        problems += option_problems(name, text, options)
    for path in args.spelling:
        problems += spelling_problems(path)
    spelled = re.search(r"フォルダ(?!ー)", help_text)
    if spelled:
        problems.append("--help: フォルダ without ー")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
