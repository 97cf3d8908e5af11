#!/usr/bin/env python3
"""Prints one line per performance goal from a Google Benchmark JSON report and the start-up figures."""
import json
import re
import sys

report, startup = sys.argv[1], sys.argv[2]
with open(report) as f:
    rows = json.load(f)["benchmarks"]
median = {}
for row in rows:
    if row.get("aggregate_name") == "median":
        median[row["run_name"].replace("/real_time", "")] = row["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1}[row["time_unit"]]

startup_ratio = {}
with open(startup) as f:
    for line in f:
        m = re.match(r"startup (\S+) ours=\S+ reference=\S+ ratio=(\S+)", line)
        if m:
            startup_ratio[m.group(1)] = float(m.group(2))


def ratio(a, b):
    return median[a] / median[b]


goals = [
    ("decode_vs_memcpy", ratio("BM_Decode_Ours", "BM_Memcpy_Screenshot"), 3.0),
    ("decode_vs_qt", ratio("BM_Decode_Ours", "BM_Decode_Qt"), 0.15),
    ("encode_vs_memcpy", ratio("BM_Encode_Ours", "BM_Memcpy_Screenshot"), 3.0),
    ("encode_vs_qt", ratio("BM_Encode_Ours", "BM_Encode_Qt"), 0.35),
    ("load_vs_qt", ratio("BM_Load_Ours", "BM_Load_Qt"), 0.8),
    ("save_new_vs_write_rename", ratio("BM_SaveNew_Ours", "BM_SaveNew_PlainWriteRename"), 2.0),
    ("reload_search_1000_vs_stat", ratio("BM_ReloadSearch_Ours/1000", "BM_ReloadSearch_BareStat/1000"), 1.5),
    ("reload_search_10000_vs_stat", ratio("BM_ReloadSearch_Ours/10000", "BM_ReloadSearch_BareStat/10000"), 1.5),
    ("board_click_us", median["BM_BoardClick"] * 1e6, 50.0),
    ("repaint_vs_qimage32", ratio("BM_Repaint_BoardView", "BM_Repaint_QImage32"), 1.5),
    ("startup_instructions_vs_minimal_qt", startup_ratio.get("instructions", float("nan")), 1.15),
    ("startup_peak_memory_vs_minimal_qt", startup_ratio.get("peak_kib", float("nan")), 1.2),
]
missed = 0
for name, value, limit in goals:
    met = value <= limit
    missed += not met
    print(f"goal {name}: {value:.3f} (limit {limit}) {'met' if met else 'missed'}")
sys.exit(0)
