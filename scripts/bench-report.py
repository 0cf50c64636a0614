#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and prints the figures as tables.

usage: bench-report.py BUILD_DIR [--runs N] [--baseline CLI]

--baseline names another rumitaku-cli (an earlier build) to time beside this
one, interleaved, on the same files.
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


build = sys.argv[1]
runs = int(option("--runs", "15"))
baseline = option("--baseline")
cli = os.path.join(build, "cli", "rumitaku-cli")
generate = os.path.join(build, "tests", "support", "rumitaku-gen-scenario")
stages = os.path.join(build, "bench", "rumitaku_bench")


def scenario(folder, name, events, repeat):
    path = os.path.join(folder, name + ".snr")
    subprocess.run([generate, "--events", str(events), "--body-repeat", str(repeat), path],
                   check=True)
    return path


def wall(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def iconv_round_trip(path):
    return ["bash", "-c", f"iconv -f CP932 -t UTF-8 '{path}' | iconv -f UTF-8 -t CP932 > /dev/null"]


def durable_copy(path):
    return ["dd", f"if={path}", f"of={path}.copy", "bs=1M", "conv=fsync", "status=none"]


def medians(commands, count):
    """Median wall time of each command, the runs of all commands interleaved."""
    times = [[] for _ in commands]
    for _ in range(count):
        for i, command in enumerate(commands):
            times[i].append(wall(command))
    return [statistics.median(t) for t in times]


def peak_kib(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, check=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1])
    raise RuntimeError("no peak memory in the output of /usr/bin/time")


def stage_figures():
    out = subprocess.run([stages, "--benchmark_format=json"], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    return {b["name"]: b for b in json.loads(out)["benchmarks"]}


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def print_stages(figures, rows):
    print("| stage | time | throughput |")
    print("|---|---|---|")
    for name, label in rows:
        b = figures[name]
        print(f"| {label} | {b['real_time']:.1f} ms | {b['bytes_per_second'] / 1e6:.0f} MB/s |")


def main():
    with tempfile.TemporaryDirectory(prefix="rumitaku-bench-") as folder:
        small = scenario(folder, "events-900", 900, 1)
        main_file = scenario(folder, "events-9000", 9000, 1)
        large = scenario(folder, "events-9000-long", 9000, 11)
        huge = scenario(folder, "events-9000-huge", 9000, 41)
        files = (small, main_file, large, huge)
        size = {p: os.path.getsize(p) for p in files}
        mb = lambda p: f"{size[p] / 1e6:.2f} MB"

        figures = stage_figures()
        print("== Stages of the byte pipeline (Google Benchmark, 9,000 events, %s)" % mb(main_file))
        print_stages(figures, [("BM_Read/real_time", "read"),
                               ("BM_CheckJoin/real_time", "check + join lines"),
                               ("BM_ScanBytes/real_time", "scan"),
                               ("BM_ChecksBytes/real_time", "name checks"),
                               ("BM_SpansBytes/real_time", "occurrences + spans"),
                               ("BM_RewriteBytes/real_time", "all after the read"),
                               ("BM_AtomicWrite/real_time", "atomic write")])
        print("\n== Stages of the UTF-16 pipeline, as before")
        print_stages(figures, [("BM_ReadDecode/real_time", "read + decode"),
                               ("BM_Scan/real_time", "scan"),
                               ("BM_Checks/real_time", "name checks"),
                               ("BM_AssignFast/9000", "assignment"),
                               ("BM_EncodeWrite/real_time", "encode + atomic write")])

        print("\n== One-pass against literal assignment (UTF-16)")
        print("| events | one-pass | literal | literal / one-pass |")
        print("|---|---|---|---|")
        for events in (1000, 9000):
            fast = figures[f"BM_AssignFast/{events}"]
            literal = figures[f"BM_AssignLiteral/{events}/iterations:1"] if events == 9000 \
                else figures[f"BM_AssignLiteral/{events}"]
            print(f"| {events:,} | {fast['real_time']:.2f} ms | {literal['real_time']:.0f} ms "
                  f"| {literal['real_time'] / fast['real_time']:.0f}x |")

        print("\n== The byte pipeline on each fall-back kind (9,000 events)")
        print("| kind | all after the read | / common case |")
        print("|---|---|---|")
        common = figures["BM_FallBackKind/0/real_time"]["real_time"]
        for kind in range(5):
            b = figures[f"BM_FallBackKind/{kind}/real_time"]
            print(f"| {b.get('label', kind)} | {b['real_time']:.1f} ms | {b['real_time'] / common:.1f} |")

        print("\n== The UTF-16 assignment on the scenario bent each way that leaves the single pass")
        print("| input | assignment | / as generated |")
        print("|---|---|---|")
        detours = [(name, b) for name, b in figures.items() if name.startswith("BM_AssignDetour/")]
        generated = figures["BM_AssignDetour/common"]["real_time"]
        for name, b in detours:
            print(f"| {name.split('/', 1)[1]} | {b['real_time']:.1f} ms | "
                  f"{b['real_time'] / generated:.2f} |")

        programs = [("rumitaku-cli", cli)] + ([("before", baseline)] if baseline else [])
        print(f"\n== Whole run against the iconv round trip and a durable copy "
              f"(median of {runs} interleaved runs, 5 for the largest file)")
        whole = {}
        for path in files:
            commands = [[p, path] for _, p in programs] + [iconv_round_trip(path), durable_copy(path)]
            whole[path] = medians(commands, runs if path != huge else min(runs, 5))
        header = " | ".join(name for name, _ in programs)
        print(f"| file | {header} | iconv round trip | dd conv=fsync | "
              + " | ".join(f"{name} / iconv | {name} / dd" for name, _ in programs) + " |")
        print("|---" * (3 + 3 * len(programs)) + "|")
        for path in files:
            t = whole[path]
            iconv, dd = t[len(programs)], t[len(programs) + 1]
            cells = [ms(t[i]) for i in range(len(programs))] + [ms(iconv), ms(dd)]
            ratios = [f"{t[i] / iconv:.2f} | {t[i] / dd:.2f}" for i in range(len(programs))]
            print(f"| {mb(path)} | " + " | ".join(cells) + " | " + " | ".join(ratios) + " |")

        print("\n== Growth of the whole run")
        print("| from | to | size ratio | " + " | ".join(f"{n} time ratio" for n, _ in programs) + " |")
        print("|---" * (3 + len(programs)) + "|")
        for a, b in ((small, main_file), (small, large), (main_file, huge)):
            ratios = " | ".join(f"{whole[b][i] / whole[a][i]:.1f}" for i in range(len(programs)))
            print(f"| {mb(a)} | {mb(b)} | {size[b] / size[a]:.1f} | {ratios} |")

        print("\n== Peak memory of the whole run (/usr/bin/time -v)")
        print("| file | " + " | ".join(f"{n} peak | {n} peak / file" for n, _ in programs) + " |")
        print("|---" * (1 + 2 * len(programs)) + "|")
        for path in (main_file, large, huge):
            cells = []
            for _, program in programs:
                peak = peak_kib([program, path]) * 1024
                cells.append(f"{peak / 1e6:.1f} MB | {peak / size[path]:.2f}")
            print(f"| {mb(path)} | " + " | ".join(cells) + " |")


main()
