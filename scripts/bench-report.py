#!/usr/bin/env python3
"""Runs the benchmarks of a Release build and prints the figures as tables.

usage: bench-report.py BUILD_DIR [--runs N] [--repetitions N] [--baseline CLI] [--literal]
                       [--huge] [--only SECTION,...]

--baseline names another rumitaku-cli (an earlier build) to time beside this
one, interleaved, on the same files. --literal adds the literal assignment of
9,000 events (one or two minutes) to the stage benchmarks. --huge adds a
folder of 50,000 files and every kind above 4 GiB with each kind of line end
(some 4.3 GB each, made and removed one at a time; many minutes). --only
runs some sections: stages, whole, paired, folders, batch, memory.

Each goal stands beside its measure: one file against the iconv round trip
and a durable copy (dd conv=fsync), interleaved and paired alone; a folder
and a batch against a serial loop of durable copies (rumitaku-copy-loop);
the peak memory of each kind against 1.25 × the file + 10 MB.

The stage table lists every benchmark of rumitaku_bench by name, so that new
stages show up without a change here; benchmarks registered with a thread
count (".../threads:N") get a table by threads. Where rumitaku-cli --help
offers --threads, the whole run is timed with 1, 2, 4 and 8 threads too.
"""
import json
import os
import re
import shutil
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
huge = "--huge" in sys.argv
sections = option("--only")
sections = set(sections.split(",")) if sections else None
cli = os.path.join(build, "cli", "rumitaku-cli")
generate = os.path.join(build, "tests", "support", "rumitaku-gen-scenario")
stages = os.path.join(build, "bench", "rumitaku_bench")
copy_loop = os.path.join(build, "bench", "rumitaku-copy-loop")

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


def scenario(folder, name, repeat, fall_back="none", events=9000):
    path = os.path.join(folder, name + ".snr")
    subprocess.run([generate, "--events", str(events), "--body-repeat", str(repeat),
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


# The goals of one file's whole run: × the iconv round trip, × a durable copy.
def goals_of(size):
    if size < 20e6:
        return 0.35, 2.0
    return None, 1.5


def goal_cell(ratio, goal):
    if goal is None:
        return f"{ratio:.2f}"
    return f"{ratio:.2f} ({'met' if ratio <= goal else 'not met'}: ≤ {goal})"


def print_whole_runs(files, programs):
    print(f"\n== Whole run against the iconv round trip and a durable copy, interleaved "
          f"(medians of {runs} rounds of every command in turn)")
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
        on_iconv, on_dd = goals_of(os.path.getsize(path))
        cells = [ms(t[i]) for i in range(len(programs))] + [ms(iconv), ms(dd)]
        ratios = [f"{goal_cell(t[i] / iconv, on_iconv)} | {goal_cell(t[i] / dd, on_dd)}"
                  for i in range(len(programs))]
        print(f"| {mb(os.path.getsize(path))} | " + " | ".join(cells) + " | "
              + " | ".join(ratios) + " |")
    print("\n== Growth of the whole run")
    print("| from | to | size ratio | " + " | ".join(f"{n} time ratio" for n, _ in programs) + " |")
    print("|---" * (3 + len(programs)) + "|")
    for a, b in zip(files, files[1:]):
        ratios = " | ".join(f"{whole[b][i] / whole[a][i]:.1f}" for i in range(len(programs)))
        size_a, size_b = os.path.getsize(a), os.path.getsize(b)
        print(f"| {mb(size_a)} | {mb(size_b)} | {size_b / size_a:.1f} | {ratios} |")


def paired_ratio(command, yardstick, count):
    """Median of the ratios of pairs run alone, one command right after the other."""
    wall(command)
    wall(yardstick)
    ratios, own, theirs = [], [], []
    for _ in range(count):
        a = wall(command)
        b = wall(yardstick)
        ratios.append(a / b)
        own.append(a)
        theirs.append(b)
    return statistics.median(ratios), statistics.median(own), statistics.median(theirs)


def print_paired_runs(files, programs):
    print(f"\n== Whole run paired alone with each yardstick (medians of {runs} pairs "
          f"A B A B …, the ratio taken pair by pair)")
    print("| file | program | run | / iconv round trip | / dd conv=fsync |")
    print("|---|---|---|---|---|")
    for path in files:
        on_iconv, on_dd = goals_of(os.path.getsize(path))
        for name, program in programs:
            by_iconv, run, _ = paired_ratio([program, path], iconv_round_trip(path), runs)
            by_dd, _, _ = paired_ratio([program, path], durable_copy(path), runs)
            print(f"| {mb(os.path.getsize(path))} | {name} | {ms(run)} "
                  f"| {goal_cell(by_iconv, on_iconv)} | {goal_cell(by_dd, on_dd)} |")


def print_threads(files):
    counts = (1, 2, 4, 8)
    print(f"\n== Whole run by threads (medians of {runs} interleaved runs)")
    print("| file | " + " | ".join(f"{n} threads" for n in counts) + " |")
    print("|---" * (1 + len(counts)) + "|")
    for path in files:
        t = medians([[cli, "--threads", str(n), path] for n in counts], runs)
        print(f"| {mb(os.path.getsize(path))} | " + " | ".join(ms(x) for x in t) + " |")


def folder_of(parent, name, count, sources):
    """A folder of count scenarios, copies of sources in turn."""
    folder = os.path.join(parent, name)
    os.makedirs(folder)
    for i in range(count):
        shutil.copyfile(sources[i % len(sources)], os.path.join(folder, f"s{i:06d}.snr"))
    return folder


def rounds_for(count):
    # The quadratic folder runs of earlier builds take minutes at 10,000 files.
    return runs if count <= 1000 else 1


def print_folders(parent, programs):
    counts = [100, 1000, 10000] + ([50000] if huge else [])
    sources = [scenario(parent, f"small-{e}", 1, events=e) for e in (20, 40, 80)]
    print(f"\n== A folder of small scenarios ({', '.join(f'{os.path.getsize(s) / 1e3:.0f} KB' for s in sources)}, in turn) "
          f"against a serial loop of durable copies of the same files "
          f"(medians of {runs} interleaved rounds, one round from 10,000 files; an earlier output present)")
    print("| files | " + " | ".join(f"{n} | {n} per file | {n} / loop" for n, _ in programs)
          + " | loop of copies | loop per file |")
    print("|---" * (3 + 3 * len(programs)) + "|")
    per_file = {}
    for count in counts:
        folder = folder_of(parent, f"folder-{count}", count, sources)
        commands = [[p, folder] for _, p in programs] + [[copy_loop, folder]]
        for command in commands:
            wall(command)  # the outputs of an earlier run present
        t = medians(commands, rounds_for(count))
        per_file[count] = t
        cells = [f"{ms(t[i])} | {t[i] / count * 1e6:.0f} µs | {t[i] / t[-1]:.2f}"
                 for i in range(len(programs))]
        print(f"| {count:,} | " + " | ".join(cells)
              + f" | {ms(t[-1])} | {t[-1] / count * 1e6:.0f} µs |")
        shutil.rmtree(folder)
    print("\n== Time per file, against 1,000 files (goal: flat; 10,000 files ≤ 1.2 × ten times 1,000)")
    print("| files | " + " | ".join(f"{n}" for n, _ in programs) + " | loop of copies |")
    print("|---" * (2 + len(programs)) + "|")
    for count in counts:
        cells = [f"{(per_file[count][i] / count) / (per_file[1000][i] / 1000):.2f}"
                 for i in range(len(programs) + 1)]
        print(f"| {count:,} | " + " | ".join(cells) + " |")


def print_batch(parent, programs):
    """1,000 scenarios of real sizes, 5 KB to 5 MB, as a folder and as files named."""
    folder = os.path.join(parent, "batch")
    os.makedirs(folder)
    made = {}
    for i in range(1000):
        # 8 to 9,000 events, most of them small: some 400 MB in all.
        events = int(round(8 * (9000 / 8) ** (((i % 50) / 49) ** 2.5)))
        if events not in made:
            made[events] = scenario(parent, f"batch-source-{events}", 1, events=events)
        shutil.copyfile(made[events], os.path.join(folder, f"b{i:04d}.snr"))
    names = sorted(os.path.join(folder, n) for n in os.listdir(folder))
    size = sum(os.path.getsize(n) for n in names)
    print(f"\n== A batch of 1,000 scenarios of 5 KB to 5 MB ({mb(size)} in all) against a serial "
          f"loop of durable copies (medians of {runs} interleaved rounds; goal ≤ 0.5 × the loop)")
    print("| named as | " + " | ".join(f"{n} | {n} / loop" for n, _ in programs)
          + " | loop of copies |")
    print("|---" * (2 + 2 * len(programs)) + "|")
    for label, arguments in (("a folder", [folder]), ("1,000 files", names)):
        commands = [[p] + arguments for _, p in programs] + [[copy_loop] + arguments]
        for command in commands:
            wall(command)
        t = medians(commands, runs)
        cells = [f"{ms(t[i])} | {goal_cell(t[i] / t[-1], 0.5)}" for i in range(len(programs))]
        print(f"| {label} | " + " | ".join(cells) + f" | {ms(t[-1])} |")
    shutil.rmtree(folder)


KINDS = ("none", "marker-in-text", "marker-character-in-name", "identifier-in-name",
         "touching-names")


def print_kinds(folder, programs):
    """Time and peak memory of the whole run on the common case and each fall-back kind."""
    print(f"\n== Whole run on each kind (medians of {runs} interleaved runs; "
          f"peak memory by /usr/bin/time -v; goal: peak ≤ 1.25 × file + 10 MB)")
    print("| kind | file | " + " | ".join(
        f"{n} | {n} / common | {n} peak | {n} peak / file" for n, _ in programs)
        + " | goal |")
    print("|---" * (4 + 4 * len(programs)) + "|")
    for repeat in (1, 41):
        kinds = [(kind, scenario(folder, f"kind-{kind}-{repeat}", repeat, kind)) for kind in KINDS]
        times = medians([[p, path] for _, path in kinds for _, p in programs], runs)
        common = times[:len(programs)]
        for k, (kind, path) in enumerate(kinds):
            size = os.path.getsize(path)
            cells = []
            for i, (_, program) in enumerate(programs):
                t = times[k * len(programs) + i]
                peak = peak_bytes([program, path])
                met = "met" if peak <= 1.25 * size + 10e6 else "not met"
                cells.append(f"{ms(t)} | {t / common[i]:.2f} | {mb(peak)} | "
                             f"{peak / size:.2f} ({met})")
            label = "common" if kind == "none" else kind
            print(f"| {label} | {mb(size)} | " + " | ".join(cells)
                  + f" | {mb(1.25 * size + 10e6)} |")
            os.remove(path)


def rewrite_line_ends(path, line_end):
    """The file's CR LF line ends as line_end, in place of a second copy."""
    out = path + ".ends"
    with open(path, "rb") as source, open(out, "wb") as target:
        carry = b""
        while True:
            chunk = source.read(1 << 24)
            if not chunk:
                target.write(carry)
                break
            chunk = carry + chunk
            carry = b"\r" if chunk.endswith(b"\r") else b""
            if carry:
                chunk = chunk[:-1]
            target.write(chunk.replace(b"\r\n", line_end))
    os.replace(out, path)


def huge_run(program, path):
    """Wall time, peak memory, exit code and first line of what it printed."""
    start = time.perf_counter()
    result = subprocess.run(["/usr/bin/time", "-v", program, path], stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True, errors="replace")
    seconds = time.perf_counter() - start
    peak, said = 0, []
    for line in result.stderr.splitlines():
        if "Maximum resident set size" in line:
            peak = int(line.split(":")[1]) * 1024
        elif line.strip() and not line.startswith(("\t", "Command")):
            said.append(line.strip())
    output = path[:-4] + "_rnm.snr"
    if os.path.exists(output):
        os.remove(output)
    return seconds, peak, result.returncode, " ".join(said)


def print_huge(folder, programs):
    """Each kind above 4 GiB with each kind of line end: one run each, one file at a time."""
    print("\n== Above 4 GiB: each kind with each kind of line end (one run each; peak by "
          "/usr/bin/time -v; goal: peak ≤ 1.25 × file + 10 MB, and one size limit for all)")
    print("| kind | line ends | file | " + " | ".join(
        f"{n} | {n} exit | {n} peak / file | {n} says" for n, _ in programs) + " |")
    print("|---" * (3 + 4 * len(programs)) + "|")
    for kind in KINDS:
        for label, line_end in (("CR LF", None), ("LF", b"\n"), ("CR", b"\r")):
            path = scenario(folder, f"huge-{kind}", 880, kind)
            if line_end:
                rewrite_line_ends(path, line_end)
            size = os.path.getsize(path)
            cells = []
            for _, program in programs:
                seconds, peak, code, said = huge_run(program, path)
                cells.append(f"{seconds:.1f} s | {code} | {peak / size:.2f} | {said}")
            print(f"| {'common' if kind == 'none' else kind} | {label} | {size / 1e9:.2f} GB | "
                  + " | ".join(cells) + " |", flush=True)
            os.remove(path)


def wanted(section):
    return sections is None or section in sections


def main():
    with tempfile.TemporaryDirectory(prefix="rumitaku-bench-") as folder:
        if wanted("stages"):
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
        if wanted("whole"):
            print_whole_runs(files, programs)
            if offers_threads():
                print_threads(files)
        if wanted("paired"):
            print_paired_runs(files, programs)
        for path in files:
            os.remove(path)
        if wanted("folders"):
            print_folders(folder, programs)
        if wanted("batch"):
            print_batch(folder, programs)
        if wanted("memory"):
            print_kinds(folder, programs)
        if huge:
            print_huge(folder, programs)
        sys.stdout.flush()


main()
