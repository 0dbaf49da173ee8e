#!/usr/bin/env python3
"""Times the relations steps of this tree against an earlier commit, side by side in one run.

Builds the earlier commit's core library with this tree's relations benchmark (so both time the
same pieces), in a folder of its own beside the repository, and this tree's in ../build-bench.
Then runs both programs on each piece in turn, alternating, several times, and prints the median
containment and immediate-container times and peak memory of each, with the ratios.

usage: relations_against.py [--commit REV] [--runs N] [piece-name filter ...]
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PIECES = [
    "generated, 1,000 patterns",
    "3,000 patterns x 1 occurrence",
    "50 patterns x 50 occurrences",
    "100 patterns x 100 occurrences",
    "3,000 nested occurrences",
    "3 layers of 1,000",
    "repeated figure, 160 repetitions",
    "repeated figure as above, every note listed twice",
    "sparse nested chain",
    "wide spans",
    "real fugue (wtc2f20), translation vectors, 20,000",
    "real fugue (wtc2f20), translation vectors, every",
]


def run(*command, cwd=None):
    subprocess.run(command, cwd=cwd, check=True, stdout=subprocess.DEVNULL)


def build(source, folder):
    run("cmake", "-S", source, "-B", folder, "-DCMAKE_BUILD_TYPE=Release", "-DQUORVANE_TESTS=OFF",
        "-DQUORVANE_BENCH=ON")
    run("cmake", "--build", folder, f"-j{os.cpu_count()}", "--target", "relations_bench")
    return os.path.join(folder, "bench", "relations_bench")


def earlier_program(commit):
    sha = subprocess.run(["git", "-C", ROOT, "rev-parse", "--short", commit], check=True,
                         capture_output=True, text=True).stdout.strip()
    tree = os.path.join(os.path.dirname(ROOT), f"relations-{sha}")
    if not os.path.isdir(tree):
        run("git", "-C", ROOT, "worktree", "add", "--detach", tree, sha)
    for name in ("relations_bench.cpp", "densePieces.h", "CMakeLists.txt"):
        shutil.copy(os.path.join(ROOT, "bench", name), os.path.join(tree, "bench", name))
    return sha, build(tree, os.path.join(os.path.dirname(ROOT), f"build-relations-{sha}"))


FIGURES = {
    "containment": re.compile(r"containment: ([\d.]+) s \((\d+) container entries"),
    "immediate": re.compile(r"immediate containers: ([\d.]+) s \((\d+) entries"),
    "peak": re.compile(r"peak memory: ([\d.]+) MB"),
}


def figures(program, piece):
    out = subprocess.run([program, piece], check=True, capture_output=True, text=True).stdout
    found = {}
    for name, pattern in FIGURES.items():
        match = pattern.search(out)
        if not match:
            sys.exit(f"no {name} figure for {piece!r} from {program}:\n{out}")
        found[name] = float(match.group(1))
        if match.lastindex == 2:
            found[name + " entries"] = int(match.group(2))
    title = out.splitlines()[0].removeprefix("steps: ")
    return title, found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--commit", default="24f48ee")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("pieces", nargs="*")
    args = parser.parse_args()
    sha, before = earlier_program(args.commit)
    now = build(ROOT, os.path.join(os.path.dirname(ROOT), "build-bench"))
    pieces = [p for p in PIECES if not args.pieces or any(f in p for f in args.pieces)]
    print(f"relations steps, {sha} (before) against this tree (now), median of {args.runs} alternating runs")
    print("| piece | containment, before -> now | immediate, before -> now | peak MB, before -> now |")
    print("|---|---|---|---|")
    for piece in pieces:
        runs = {"before": [], "now": []}
        title = piece
        for _ in range(args.runs):
            for which, program in (("before", before), ("now", now)):
                title, found = figures(program, piece)
                runs[which].append(found)
        med = {w: {k: statistics.median(r[k] for r in rs) for k in rs[0]} for w, rs in runs.items()}
        b, n = med["before"], med["now"]
        for key in ("containment", "immediate"):
            n[key] = max(n[key], 1e-4)
        if (b["containment entries"], b["immediate entries"]) != (n["containment entries"], n["immediate entries"]):
            print(f"MISMATCH in entry counts on {title}")
        print(f"| {title} ({int(n['containment entries']):,} / {int(n['immediate entries']):,} entries) "
              f"| {b['containment']:.3f} -> {n['containment']:.3f} s ({b['containment'] / n['containment']:.1f}x) "
              f"| {b['immediate']:.3f} -> {n['immediate']:.3f} s ({b['immediate'] / n['immediate']:.1f}x) "
              f"| {b['peak']:.1f} -> {n['peak']:.1f} ({100 * (n['peak'] / b['peak'] - 1):+.0f} %) |", flush=True)
    print(f"machine: {os.cpu_count()} CPUs; command: bench/relations_against.py --commit {args.commit} "
          f"--runs {args.runs}")


if __name__ == "__main__":
    main()
