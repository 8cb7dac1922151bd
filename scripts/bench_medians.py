#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the median rows of a Google Benchmark JSON report as lines
"name key value": real_time in ns, and the counters median_us (the median
single step of a repetition), reference_us (that of its reference) and ratio
(the median of the pairs' ratios) where a benchmark has them.

    bench_medians.py REPORT.json
"""
import json
import re
import sys

NS_PER_UNIT = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
COUNTERS = ("median_us", "reference_us", "ratio")


def main(path):
    with open(path, encoding="utf-8") as report:
        rows = json.load(report)["benchmarks"]
    for row in rows:
        if row.get("aggregate_name") != "median":
            continue
        # "Drag/level:1/iterations:200/manual_time_median" -> "Drag/level:1"
        name = re.sub(r"_median$", "", row["run_name"] if "run_name" in row else row["name"])
        name = re.sub(r"/iterations:\d+|/manual_time|/real_time", "", name)
        print(name, "real_time", row["real_time"] * NS_PER_UNIT[row["time_unit"]])
        for key in COUNTERS:
            if key in row:
                print(name, key, row[key])


if __name__ == "__main__":
    main(sys.argv[1])
