#!/usr/bin/env python3
"""Times Python's json.loads and json.dumps on the bytes of a site document.

Usage: HALIX_BENCH_SITE=/tmp/site.json build/bench/bench_config
       bench/compare_json_python.py /tmp/site.json
"""
import json
import sys
import timeit


def best_of(fn, repeat=7, number=5):
    return min(timeit.repeat(fn, repeat=repeat, number=number)) / number


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    data = open(sys.argv[1], "rb").read()
    doc = json.loads(data)
    mb = len(data) / 1e6
    loads = best_of(lambda: json.loads(data))
    dumps = best_of(lambda: json.dumps(doc, separators=(",", ":"), ensure_ascii=False).encode())
    print(f"size {mb:.2f} MB")
    print(f"json.loads  {loads * 1e3:8.2f} ms  {mb / loads:8.1f} MB/s")
    print(f"json.dumps  {dumps * 1e3:8.2f} ms  {mb / dumps:8.1f} MB/s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
