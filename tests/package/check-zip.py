"""The Windows zip as a user unpacks it: one folder named like the zip, holding
exactly both programs (stripped), the user's guide, the licence and the sample;
the licence is the repository's, in CR LF with a byte order mark for Notepad.

    check-zip.py ZIP LICENSE
"""
import struct
import sys
import zipfile
from pathlib import Path


def symbol_table_offset(exe: bytes) -> int:
    """PointerToSymbolTable of a PE file's COFF header: 0 once stripped."""
    if exe[:2] != b"MZ":
        raise ValueError("not an MZ executable")
    pe = struct.unpack_from("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        raise ValueError("no PE header")
    return struct.unpack_from("<I", exe, pe + 4 + 8)[0]


def main() -> int:
    zip_path, licence_path = Path(sys.argv[1]), Path(sys.argv[2])
    top = zip_path.stem
    expected = {f"{top}/{name}" for name in
                ("rumitaku.exe", "rumitaku-cli.exe", "README.txt", "LICENSE.txt",
                 "samples/sample.snr")}
    problems = []
    with zipfile.ZipFile(zip_path) as archive:
        names = {name for name in archive.namelist() if not name.endswith("/")}
        problems += [f"missing: {name}" for name in sorted(expected - names)]
        problems += [f"not expected: {name}" for name in sorted(names - expected)]
        for program in ("rumitaku.exe", "rumitaku-cli.exe"):
            name = f"{top}/{program}"
            if name in names:
                try:
                    if symbol_table_offset(archive.read(name)) != 0:
                        problems.append(f"{program} is not stripped")
                except ValueError as error:
                    problems.append(f"{program}: {error}")
        licence = b"\xef\xbb\xbf" + licence_path.read_bytes().replace(b"\n", b"\r\n")
        if f"{top}/LICENSE.txt" in names and archive.read(f"{top}/LICENSE.txt") != licence:
            problems.append("LICENSE.txt is not LICENSE in CR LF with a byte order mark")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{zip_path.name}: {len(names)} files as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
