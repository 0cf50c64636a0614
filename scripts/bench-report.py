#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and prints the figures as a table.

usage: bench-report.py BUILD_DIR [--runs N]
"""
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1]
runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 15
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


def medians(commands):
    """Median wall time of each command, the runs of all commands interleaved."""
    times = [[] for _ in commands]
    for _ in range(runs):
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


def main():
    with tempfile.TemporaryDirectory(prefix="rumitaku-bench-") as folder:
        small = scenario(folder, "events-900", 900, 1)
        main_file = scenario(folder, "events-9000", 9000, 1)
        large = scenario(folder, "events-9000-long", 9000, 11)
        size = {p: os.path.getsize(p) for p in (small, main_file, large)}
        mb = lambda p: f"{size[p] / 1e6:.2f} MB"

        print("== Stages (Google Benchmark, 9,000 events, %s)" % mb(main_file))
        figures = stage_figures()
        print("| stage | time | throughput |")
        print("|---|---|---|")
        for name, label in [("BM_ReadDecode/real_time", "read + decode"),
                            ("BM_Scan/real_time", "scan"),
                            ("BM_Checks/real_time", "name checks"),
                            ("BM_AssignFast/9000", "assignment"),
                            ("BM_EncodeWrite/real_time", "encode + atomic write")]:
            b = figures[name]
            print(f"| {label} | {b['real_time']:.1f} ms | {b['bytes_per_second'] / 1e6:.0f} MB/s |")

        print("\n== One-pass against literal assignment")
        print("| events | one-pass | literal | literal / one-pass |")
        print("|---|---|---|---|")
        for events in (1000, 9000):
            fast = figures[f"BM_AssignFast/{events}"]
            literal = figures[f"BM_AssignLiteral/{events}/iterations:1"] if events == 9000 \
                else figures[f"BM_AssignLiteral/{events}"]
            print(f"| {events:,} | {fast['real_time']:.2f} ms | {literal['real_time']:.0f} ms "
                  f"| {literal['real_time'] / fast['real_time']:.0f}x |")

        print(f"\n== Whole run against the iconv round trip (median of {runs} interleaved runs)")
        # The same file in a memory file system: the atomic write's flushes to
        # the disk cost next to nothing there.
        memory_folder = tempfile.mkdtemp(prefix="rumitaku-bench-", dir="/dev/shm") \
            if os.path.isdir("/dev/shm") else folder
        in_memory = os.path.join(memory_folder, "events-9000.snr")
        shutil.copyfile(main_file, in_memory)
        cli_small, cli_main, iconv_main, cli_large, iconv_large, cli_memory, iconv_memory = medians(
            [[cli, small], [cli, main_file], iconv_round_trip(main_file), [cli, large],
             iconv_round_trip(large), [cli, in_memory], iconv_round_trip(in_memory)])
        shutil.rmtree(memory_folder, ignore_errors=True)
        print("| file | rumitaku-cli | iconv round trip | cli / iconv |")
        print("|---|---|---|---|")
        print(f"| 9,000 events, {mb(main_file)} | {ms(cli_main)} | {ms(iconv_main)} "
              f"| {cli_main / iconv_main:.2f} |")
        print(f"| 9,000 long events, {mb(large)} | {ms(cli_large)} | {ms(iconv_large)} "
              f"| {cli_large / iconv_large:.2f} |")
        print(f"| 9,000 events, {mb(main_file)}, in {os.path.dirname(memory_folder)} "
              f"| {ms(cli_memory)} | {ms(iconv_memory)} | {cli_memory / iconv_memory:.2f} |")

        print("\n== Growth of the whole run")
        print("| from | to | size ratio | time ratio |")
        print("|---|---|---|---|")
        print(f"| {mb(small)} | {mb(main_file)} | {size[main_file] / size[small]:.1f} "
              f"| {cli_main / cli_small:.1f} |")
        print(f"| {mb(main_file)} | {mb(large)} | {size[large] / size[main_file]:.1f} "
              f"| {cli_large / cli_main:.1f} |")

        print("\n== Peak memory of the whole run (/usr/bin/time -v)")
        print("| file | peak resident | peak / file size |")
        print("|---|---|---|")
        for path in (main_file, large):
            peak = peak_kib([cli, path]) * 1024
            print(f"| {mb(path)} | {peak / 1e6:.1f} MB | {peak / size[path]:.1f} |")


main()
