#!/usr/bin/env python3
"""Reading and writing the bench_config site: the console against Python's json module.

Usage: bench/compare_json_python.py BUILD/bench/bench_config [ROUNDS]

Runs bench_config (BM_ReadSite, BM_WriteSite) and Python's json.loads / json.dumps on the same
bytes in alternating rounds on one core (taskset when available), keeps the best time of each,
and prints the ratios: reading should take at most 0.5x json.loads, writing at most 0.3x
json.dumps.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import timeit


def best_of(fn, repeat=5, number=3):
    return min(timeit.repeat(fn, repeat=repeat, number=number)) / number


def pinned(cmd):
    taskset = shutil.which("taskset")
    return [taskset, "-c", "0"] + cmd if taskset else cmd


def run_bench(binary, site):
    env = dict(os.environ, HALIX_BENCH_SITE=site)
    out = subprocess.run(
        pinned([binary, "--benchmark_filter=BM_(ReadSite|WriteSite)$", "--benchmark_format=json",
                "--benchmark_repetitions=3", "--benchmark_report_aggregates_only=true"]),
        env=env, check=True, capture_output=True, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") != "mean":
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        times[b["run_name"]] = b["real_time"] * scale
    return times["BM_ReadSite"], times["BM_WriteSite"]


def run_python(site):
    code = (
        "import json,sys,timeit\n"
        "data=open(sys.argv[1],'rb').read(); doc=json.loads(data)\n"
        "def best(fn): return min(timeit.repeat(fn, repeat=5, number=3))/3\n"
        "print(best(lambda: json.loads(data)), best(lambda: json.dumps(doc, separators=(',',':'), ensure_ascii=False).encode()))\n"
    )
    out = subprocess.run(pinned([sys.executable, "-c", code, site]), check=True, capture_output=True,
                         text=True).stdout.split()
    return float(out[0]), float(out[1])


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    binary = sys.argv[1]
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    with tempfile.TemporaryDirectory() as folder:
        site = os.path.join(folder, "site.json")
        read = write = loads = dumps = float("inf")
        for _ in range(rounds):
            r, w = run_bench(binary, site)
            l, d = run_python(site)
            read, write, loads, dumps = min(read, r), min(write, w), min(loads, l), min(dumps, d)
        mb = os.path.getsize(site) / 1e6
    print(f"size {mb:.2f} MB, best of {rounds} alternating rounds")
    print(f"read   {read * 1e3:8.2f} ms   json.loads {loads * 1e3:8.2f} ms   ratio {read / loads:.2f} (target <= 0.50)")
    print(f"write  {write * 1e3:8.2f} ms   json.dumps {dumps * 1e3:8.2f} ms   ratio {write / dumps:.2f} (target <= 0.30)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
