#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and prints the figures as tables.

usage: bench-report.py BUILD_DIR [--runs N] [--repetitions N] [--baseline CLI] [--literal]

--baseline names another rumitaku-cli (an earlier build) to time beside this
one, interleaved, on the same files. --literal adds the literal assignment of
9,000 events (one or two minutes) to the stage benchmarks.

The stage table lists every benchmark of rumitaku_bench by name, so that new
stages show up without a change here; benchmarks registered with a thread
count (".../threads:N") get a table by threads. Where rumitaku-cli --help
offers --threads, the whole run is timed with 1, 2, 4 and 8 threads too.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


build = sys.argv[1]
runs = int(option("--runs", "11"))
repetitions = int(option("--repetitions", "5"))
baseline = option("--baseline")
literal = "--literal" in sys.argv
cli = os.path.join(build, "cli", "rumitaku-cli")
generate = os.path.join(build, "tests", "support", "rumitaku-gen-scenario")
stages = os.path.join(build, "bench", "rumitaku_bench")

# Labels of the stages known today; any other benchmark is listed by its name.
STAGE_LABELS = {
    "BM_Read": "read (mapped, each page touched)",
    "BM_CheckJoin": "check + join lines",
    "BM_Survey": "survey (code page check, line ends)",
    "BM_ScanBytes": "scan",
    "BM_ChecksBytes": "name checks",
    "BM_SpansBytes": "occurrences + spans",
    "BM_RewriteBytes": "all after the read",
    "BM_AtomicWrite": "atomic write",
    "BM_ReadDecode": "UTF-16: read + decode",
    "BM_AssignOnePass": "UTF-16: one-pass assignment",
    "BM_EncodeWrite": "UTF-16: encode + atomic write",
    "BM_AssignLiteral": "UTF-16: literal assignment",
}
# Reported in tables of their own.
OWN_TABLES = ("BM_FallBackKind", "BM_AssignDetour")


def scenario(folder, name, repeat, fall_back="none"):
    path = os.path.join(folder, name + ".snr")
    subprocess.run([generate, "--events", "9000", "--body-repeat", str(repeat),
                    "--fall-back", fall_back, path], check=True)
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


def peak_bytes(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, check=True,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            return int(line.split(":")[1]) * 1024
    raise RuntimeError("no peak memory in the output of /usr/bin/time")


def stage_figures():
    command = [stages, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true"]
    if not literal:
        command.append("--benchmark_filter=-BM_AssignLiteral/9000")
    out = subprocess.run(command, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                         text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name", "median") == "median":
            figures[b.get("run_name", b["name"])] = b
    return figures


def ms(seconds):
    return f"{seconds * 1000:.1f} ms"


def mb(size):
    return f"{size / 1e6:.1f} MB"


def label_of(name):
    base, _, rest = name.partition("/")
    rest = re.sub(r"(^|/)real_time$", "", rest)
    label = STAGE_LABELS.get(base, base)
    return f"{label} ({rest})" if rest else label


def print_stages(figures):
    print(f"== Stages (Google Benchmark, medians of {repetitions}, 9,000 events, 5.4 MB)")
    print("| stage | benchmark | time | throughput |")
    print("|---|---|---|---|")
    for name, b in figures.items():
        if name.startswith(OWN_TABLES) or "threads:" in name:
            continue
        rate = b.get("bytes_per_second")
        rate = f"{rate / 1e6:.0f} MB/s" if rate else ""
        print(f"| {label_of(name)} | `{name}` | {b['real_time']:.2f} ms | {rate} |")
    threaded = {}
    for name, b in figures.items():
        match = re.match(r"(.*)/threads:(\d+)", name)
        if match:
            threaded.setdefault(match.group(1), {})[int(match.group(2))] = b["real_time"]
    if threaded:
        counts = sorted({n for row in threaded.values() for n in row})
        print("\n== Stages by threads")
        print("| stage | " + " | ".join(f"{n} threads" for n in counts) + " |")
        print("|---" * (1 + len(counts)) + "|")
        for name, row in threaded.items():
            cells = [f"{row[n]:.2f} ms" if n in row else "" for n in counts]
            print(f"| {label_of(name)} | " + " | ".join(cells) + " |")


def print_detours(figures):
    kinds = {n: b for n, b in figures.items() if n.startswith("BM_FallBackKind/")}
    if kinds:
        print("\n== The byte pipeline (all after the read) on each fall-back kind, 9,000 events")
        print("| kind | time | / common case |")
        print("|---|---|---|")
        common = next(iter(kinds.values()))["real_time"]
        for name, b in kinds.items():
            print(f"| {b.get('label', name)} | {b['real_time']:.1f} ms "
                  f"| {b['real_time'] / common:.2f} |")
    detours = {n: b for n, b in figures.items() if n.startswith("BM_AssignDetour/")}
    if detours:
        print("\n== The UTF-16 assignment on the scenario bent each way that leaves the single pass")
        print("| input | assignment | / as generated |")
        print("|---|---|---|")
        generated = detours["BM_AssignDetour/common"]["real_time"]
        for name, b in detours.items():
            print(f"| {name.split('/', 1)[1]} | {b['real_time']:.1f} ms | "
                  f"{b['real_time'] / generated:.2f} |")


def offers_threads():
    result = subprocess.run([cli, "--help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                            text=True)
    return "--threads" in result.stdout


def print_whole_runs(files, programs):
    print(f"\n== Whole run against the iconv round trip and a durable copy "
          f"(medians of {runs} interleaved runs)")
    header = " | ".join(name for name, _ in programs)
    print(f"| file | {header} | iconv round trip | dd conv=fsync | "
          + " | ".join(f"{name} / iconv | {name} / dd" for name, _ in programs) + " |")
    print("|---" * (3 + 3 * len(programs)) + "|")
    whole = {}
    for path in files:
        commands = [[p, path] for _, p in programs] + [iconv_round_trip(path), durable_copy(path)]
        t = medians(commands, runs)
        whole[path] = t
        iconv, dd = t[len(programs)], t[len(programs) + 1]
        cells = [ms(t[i]) for i in range(len(programs))] + [ms(iconv), ms(dd)]
        ratios = [f"{t[i] / iconv:.2f} | {t[i] / dd:.2f}" for i in range(len(programs))]
        print(f"| {mb(os.path.getsize(path))} | " + " | ".join(cells) + " | "
              + " | ".join(ratios) + " |")
    print("\n== Growth of the whole run")
    print("| from | to | size ratio | " + " | ".join(f"{n} time ratio" for n, _ in programs) + " |")
    print("|---" * (3 + len(programs)) + "|")
    for a, b in zip(files, files[1:]):
        ratios = " | ".join(f"{whole[b][i] / whole[a][i]:.1f}" for i in range(len(programs)))
        size_a, size_b = os.path.getsize(a), os.path.getsize(b)
        print(f"| {mb(size_a)} | {mb(size_b)} | {size_b / size_a:.1f} | {ratios} |")


def print_threads(files):
    counts = (1, 2, 4, 8)
    print(f"\n== Whole run by threads (medians of {runs} interleaved runs)")
    print("| file | " + " | ".join(f"{n} threads" for n in counts) + " |")
    print("|---" * (1 + len(counts)) + "|")
    for path in files:
        t = medians([[cli, "--threads", str(n), path] for n in counts], runs)
        print(f"| {mb(os.path.getsize(path))} | " + " | ".join(ms(x) for x in t) + " |")


def print_kinds(kinds, programs):
    """Time and peak memory of the whole run on the common case and each fall-back kind."""
    print(f"\n== Whole run on each fall-back kind (medians of {runs} interleaved runs; "
          f"peak memory by /usr/bin/time -v)")
    print("| kind | file | " + " | ".join(
        f"{n} | {n} / common | {n} peak | {n} peak / file" for n, _ in programs)
        + " | goal: 1.5 × file + 10 MB |")
    print("|---" * (3 + 4 * len(programs)) + "|")
    times = medians([[p, path] for _, path in kinds for _, p in programs], runs)
    common = times[:len(programs)]
    for k, (kind, path) in enumerate(kinds):
        size = os.path.getsize(path)
        cells = []
        for i, (_, program) in enumerate(programs):
            t = times[k * len(programs) + i]
            peak = peak_bytes([program, path])
            cells.append(f"{ms(t)} | {t / common[i]:.2f} | {mb(peak)} | {peak / size:.2f}")
        print(f"| {kind} | {mb(size)} | " + " | ".join(cells) + f" | {mb(1.5 * size + 10e6)} |")


def main():
    with tempfile.TemporaryDirectory(prefix="rumitaku-bench-") as folder:
        figures = stage_figures()
        print_stages(figures)
        print_detours(figures)
        literal_runs = [n for n in figures if n.startswith("BM_AssignLiteral/")]
        if literal_runs:
            print("\n== One-pass against literal assignment (UTF-16)")
            print("| events | one-pass | literal | literal / one-pass |")
            print("|---|---|---|---|")
            for name in literal_runs:
                events = name.split("/")[1]
                one_pass = figures[f"BM_AssignOnePass/{events}"]["real_time"]
                literal_time = figures[name]["real_time"]
                print(f"| {int(events):,} | {one_pass:.2f} ms | {literal_time:.0f} ms "
                      f"| {literal_time / one_pass:.0f}x |")

        programs = [("rumitaku-cli", cli)] + ([("before", baseline)] if baseline else [])
        # 5.4 MB, 39 MB and 201 MB: the same events, their bodies repeated.
        files = [scenario(folder, f"common-{repeat}", repeat) for repeat in (1, 8, 41)]
        print_whole_runs(files, programs)
        if offers_threads():
            print_threads(files)
        kinds = [("common", files[-1])]
        for kind in ("marker-in-text", "marker-character-in-name", "identifier-in-name",
                     "touching-names"):
            kinds.append((kind, scenario(folder, kind, 41, kind)))
        print_kinds(kinds, programs)


main()
