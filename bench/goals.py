#!/usr/bin/env python3
"""Prints one line per performance goal from the paired measurements of boardmime_goals and the
start-up figures: "goal <name>: <measured> (limit <limit>) met|missed"."""
import re
import sys

goals_report, startup = sys.argv[1], sys.argv[2]
pairs, singles, extra, infos = {}, {}, {}, {}
with open(goals_report) as f:
    for line in f:
        m = re.match(r"pair (\S+) ours=\S+ reference=\S+ ratio=(\S+)(.*)", line)
        if m:
            pairs[m.group(1)] = float(m.group(2))
            extra[m.group(1)] = dict(re.findall(r"(\w+)=(\d+)", m.group(3)))
        m = re.match(r"info (\S+) ratio=(\S+)", line)
        if m:
            infos[m.group(1)] = float(m.group(2))
        m = re.match(r"single (\S+) seconds=(\S+)", line)
        if m:
            singles[m.group(1)] = float(m.group(2))

startup_ratio = {}
with open(startup) as f:
    for line in f:
        m = re.match(r"startup (\S+) ours=\S+ reference=\S+ ratio=(\S+)", line)
        if m:
            startup_ratio[m.group(1)] = float(m.group(2))

nan = float("nan")


def no_larger(name, factor=1.0):
    """A pair that also bounds the size of what ours writes: `factor` times the reference's size."""
    sizes = extra.get(name, {})
    return int(sizes.get("ours_bytes", 1)) <= factor * int(sizes.get("reference_bytes", 0))


# (name, measured, limit, further condition). Every ratio is ours / reference in the same run.
goals = [
    ("decode_vs_memcpy", pairs.get("decode_vs_memcpy", nan), 3.0, True),
    ("decode_vs_qt", pairs.get("decode_vs_qt", nan), 0.15, True),
    ("encode_vs_memcpy", pairs.get("encode_vs_memcpy", nan), 3.0, True),
    ("encode_vs_qt", pairs.get("encode_vs_qt", nan), 0.35, True),
    ("load_vs_qt", pairs.get("load_vs_qt", nan), 0.8, True),
    ("save_new_vs_write_rename", pairs.get("save_new_vs_write_rename", nan), 2.0, True),
    ("reload_search_1000_vs_stat", pairs.get("reload_search_1000_vs_stat", nan), 1.5, True),
    ("reload_search_10000_vs_stat", pairs.get("reload_search_10000_vs_stat", nan), 1.5, True),
    ("board_click_us", singles.get("board_click", nan) * 1e6, 50.0, True),
    ("repaint_vs_qimage32", pairs.get("repaint_vs_qimage32", nan), 1.5, True),
    ("startup_instructions_vs_minimal_qt", startup_ratio.get("instructions", nan), 1.10, True),
    ("startup_peak_memory_vs_minimal_qt", startup_ratio.get("peak_kib", nan), 1.2, True),
    # PNG of the screenshot: "fast" (the default) at most 3 % larger than Qt's file, "small" no larger.
    ("png_encode_vs_qt", pairs.get("png_encode_vs_qt", nan), 0.3, no_larger("png_encode_vs_qt", 1.03)),
    ("png_small_encode_vs_qt", pairs.get("png_small_encode_vs_qt", nan), 0.6, no_larger("png_small_encode_vs_qt")),
    # CPU time of boardmime-render --format png --jobs 1 per position, both pictures and the drawing,
    # over Qt's PNG writer on the same two pictures.
    ("render_png_vs_qt", pairs.get("render_png_vs_qt", nan), 0.35, True),
    # Wall time of boardmime-render --jobs 2 over --jobs 1, the same 2 000 positions as PNG.
    ("render_jobs2_vs_jobs1", pairs.get("render_jobs2_vs_jobs1", nan), 0.6, True),
    # The window's whole click through TForm1: stamp, recount, undo step and repaint.
    ("window_click_us", singles.get("window_click", nan) * 1e6, 50.0, True),
    # boardmime-read on one BMP snapshot (load, decode, every check) over our load_picture of it.
    ("read_vs_load", pairs.get("read_vs_load", nan), 1.5, True),
    # boardmime-read on a 1920 x 1080 desktop BMP showing the window stretched, found and read with
    # a tolerance, over its reading of a plain snapshot.
    ("read_varied_vs_plain", pairs.get("read_varied_vs_plain", nan), 10.0, True),
    # Wall time of boardmime-read --jobs 2 over --jobs 1 on a 10 000-picture series.
    ("read_jobs2_vs_jobs1", pairs.get("read_jobs2_vs_jobs1", nan), 0.6, True),
    # A 2 000-game WTHOR year read and replayed over the same games as a move-list file.
    ("wthor_read_vs_move_list", pairs.get("wthor_read_vs_move_list", nan), 1.2, True),
]
for name, value, limit, condition in goals:
    met = value <= limit and condition
    print(f"goal {name}: {value:.3f} (limit {limit}) {'met' if met else 'missed'}")
# Not goals: what the machine offered while the goals were measured.
for name, value in infos.items():
    print(f"info {name}: {value:.3f}")
sys.exit(0)
