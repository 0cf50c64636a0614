#!/usr/bin/env python3
"""Writes renumber/codec/cp932_table.cpp, the code page 932 data of the core.

Run from the worktree root: python3 scripts/gen-cp932-table.py
The build never runs this; the output is committed.

Python's cp932 decoder gives the Windows table, including the user-defined
area and the single bytes 0x80, 0xA0, 0xFD-0xFF; missing ones are added by
rule below. Where a character has several codes, Windows encodes it to its
lowest code outside the NEC-selected IBM rows 0xED/0xEE (Python's encoder
picks those rows instead, so its choice is only checked elsewhere). Every
other code of that character gets a private code point from kPrivateFirst on,
so decoding and encoding give back the very bytes.
"""

import sys
from pathlib import Path

OUTPUT = Path(__file__).resolve().parent.parent / "renumber" / "cp932_table.cpp"

LEADS = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
TRAILS = list(range(0x40, 0x7F)) + list(range(0x80, 0xFD))
SINGLES = list(range(0x00, 0x81)) + list(range(0xA0, 0xE0)) + [0xFD, 0xFE, 0xFF]

PRIVATE_FIRST = 0xF000
USER_AREA_FIRST = 0xE000
NEC_SELECTED_IBM = range(0xED40, 0xEEFD)

# Bytes as Windows reads them where a codec may leave them out.
SINGLE_BY_RULE = {0x80: 0x0080, 0xA0: 0xF8F0, 0xFD: 0xF8F1, 0xFE: 0xF8F2, 0xFF: 0xF8F3}


def decode_one(code_bytes):
    try:
        text = code_bytes.decode("cp932")
    except UnicodeDecodeError:
        return None
    return ord(text) if len(text) == 1 else None


def user_area_char(code):
    lead, trail = code >> 8, code & 0xFF
    if not 0xF0 <= lead <= 0xF9 or trail not in TRAILS:
        return None
    return USER_AREA_FIRST + (lead - 0xF0) * len(TRAILS) + TRAILS.index(trail)


def windows_table():
    """code -> standard character; codes below 0x100 are single bytes."""
    table = {}
    for byte in SINGLES:
        char = decode_one(bytes([byte]))
        if char is None:
            char = SINGLE_BY_RULE[byte]
        if byte in SINGLE_BY_RULE and char != SINGLE_BY_RULE[byte]:
            sys.exit(f"0x{byte:02X} decodes to U+{char:04X}, not U+{SINGLE_BY_RULE[byte]:04X}")
        table[byte] = char
    for lead in LEADS:
        for trail in TRAILS:
            code = (lead << 8) | trail
            char = decode_one(bytes([lead, trail]))
            by_rule = user_area_char(code)
            if char is None:
                char = by_rule
            elif by_rule is not None and char != by_rule:
                sys.exit(f"0x{code:04X} decodes to U+{char:04X}, not U+{by_rule:04X}")
            if char is not None:
                table[code] = char
    return table


def preferred_code(codes):
    outside = [code for code in codes if code not in NEC_SELECTED_IBM]
    return min(outside or codes)


def python_code(char):
    try:
        return int.from_bytes(chr(char).encode("cp932"), "big")
    except UnicodeEncodeError:
        return None


def privatize(table):
    """Returns (code -> decoded unit, list of standard chars by private index)."""
    codes_of = {}
    for code, char in table.items():
        codes_of.setdefault(char, []).append(code)
    taken = set(table.values())
    decoded = dict(table)
    standard = []
    python_differs = 0
    for code in sorted(table):
        char = table[code]
        codes = codes_of[char]
        if len(codes) == 1 or code == preferred_code(codes):
            continue
        private = PRIVATE_FIRST + len(standard)
        if private in taken:
            sys.exit(f"private U+{private:04X} is taken by the table")
        decoded[code] = private
        standard.append(char)
    for char, codes in codes_of.items():
        ours, theirs = preferred_code(codes), python_code(char)
        if theirs not in codes:
            sys.exit(f"U+{char:04X}: Python encodes to {theirs}, none of its codes")
        if ours != theirs:
            if theirs not in NEC_SELECTED_IBM:
                sys.exit(f"U+{char:04X}: Python prefers 0x{theirs:04X}, we 0x{ours:04X}")
            python_differs += 1
    print(f"{len(table)} codes, {len(standard)} private code points "
          f"U+{PRIVATE_FIRST:04X}-U+{PRIVATE_FIRST + len(standard) - 1:04X}, "
          f"{python_differs} characters where Python prefers row 0xED/0xEE",
          file=sys.stderr)
    return decoded, standard


def segments(decoded):
    """Maximal runs of consecutive assigned codes: (first code, count, offset)."""
    result = []
    offset = 0
    previous = None
    for code in sorted(decoded):
        if previous is not None and code == previous + 1:
            first, count, start = result[-1]
            result[-1] = (first, count + 1, start)
        else:
            result.append((code, 1, offset))
        offset += 1
        previous = code
    return result


def hex_lines(values, per_line):
    for start in range(0, len(values), per_line):
        yield "    " + " ".join(f"0x{v:04X}," for v in values[start:start + per_line])


def render(decoded, standard):
    runs = segments(decoded)
    units = [decoded[code] for code in sorted(decoded)]
    lines = [
        "// Generated by scripts/gen-cp932-table.py from the Windows code page 932",
        "// table. Do not edit; run the script and commit its output.",
        "// clang-format off",
        '#include "renumber/codec/cp932_table.h"',
        "",
        "#include <array>",
        "",
        "namespace rumitaku::cp932 {",
        "",
        f"static_assert(kPrivateFirst == 0x{PRIVATE_FIRST:04X});",
        "",
        "namespace {",
        "",
        f"constexpr std::array<Segment, {len(runs)}> kSegments{{{{",
    ]
    lines += [f"    {{0x{first:04X}, {count}, {offset}}}," for first, count, offset in runs]
    lines += [
        "}};",
        "",
        f"constexpr std::array<char16_t, {len(units)}> kUnits{{{{",
        *hex_lines(units, 12),
        "}};",
        "",
        f"constexpr std::array<char16_t, {len(standard)}> kStandard{{{{",
        *hex_lines(standard, 12),
        "}};",
        "",
        "}  // namespace",
        "",
        "std::span<const Segment> segments() { return kSegments; }",
        "std::span<const char16_t> segmentUnits() { return kUnits; }",
        "std::span<const char16_t> privateStandard() { return kStandard; }",
        "",
        "}  // namespace rumitaku::cp932",
        "// clang-format on",
        "",
    ]
    return "\n".join(lines)


def main():
    decoded, standard = privatize(windows_table())
    OUTPUT.write_text(render(decoded, standard), encoding="ascii", newline="\n")
    print(f"wrote {OUTPUT}", file=sys.stderr)


if __name__ == "__main__":
    main()
