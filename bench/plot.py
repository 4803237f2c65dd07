#!/usr/bin/env python3
"""Draws the demo cycle's cost and bytes against line length, for popwin and
the peer, as a small SVG from the JSON that `make bench` writes.

Usage: bench/plot.py build-release/bench/results.json docs/performance.svg
"""

import json
import sys

UNIT_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}

# (benchmark family, figure, label, colour, dashed)
COST_SERIES = [
    ("BM_DemoCycle", None, "popwin, emulated screen", "#1f77b4", False),
    ("BM_PeerCycle", None, "peer, update_panels", "#d62728", False),
    ("BM_TermCycle", None, "popwin + front-end present", "#1f77b4", True),
    ("BM_PeerTermCycle", None, "peer + doupdate", "#d62728", True),
]
BYTES_SERIES = [
    ("BM_TermCycle", "bytes", "popwin front-end", "#1f77b4", True),
    ("BM_PeerTermCycle", "bytes", "peer", "#d62728", True),
]


def read_runs(path):
    """Every benchmark's figures by name; a median stands for its repetitions."""
    with open(path, encoding="utf-8") as source:
        benchmarks = json.load(source)["benchmarks"]
    runs = {}
    for run in benchmarks:
        if run.get("run_type") == "aggregate":
            if run.get("aggregate_name") != "median":
                continue
            runs[run["run_name"]] = run
        elif run.get("run_name", run["name"]) not in runs:
            runs[run["name"]] = run
    return runs


def series(runs, family, counter):
    """(line length, value) points of one family: time in microseconds, or a counter."""
    points = []
    for name, run in runs.items():
        parts = name.split("/")
        if parts[0] != family or len(parts) < 2 or not parts[1].isdigit():
            continue
        if counter is None:
            # As the closing table reads them: processor time, or the wall
            # time of the benchmarks that time themselves.
            own_time = "manual_time" in name or "real_time" in name
            value = run["real_time" if own_time else "cpu_time"] * UNIT_NS[run["time_unit"]] / 1e3
        else:
            value = run[counter]
        points.append((int(parts[1]), value))
    return sorted(points)


def nice_top(value):
    """A round axis top at or above value."""
    step = 1.0
    while step * 10 < value:
        step *= 10
    for factor in (1, 2, 2.5, 5, 10):
        if step * factor >= value:
            return step * factor
    return step * 10


def panel(x0, y0, width, height, title, unit, lines, out):
    """One chart: axes, grid, the series as polylines, and a legend."""
    top = nice_top(max(v for _, _, _, points in lines for _, v in points) * 1.05)
    left, right = 10, 255

    def px(length):
        return x0 + (length - left) / (right - left) * width

    def py(value):
        return y0 + height - value / top * height

    out.append(f'<text x="{x0}" y="{y0 - 12}" class="title">{title}</text>')
    for k in range(6):
        value = top * k / 5
        y = py(value)
        out.append(f'<line x1="{x0}" y1="{y:.1f}" x2="{x0 + width}" y2="{y:.1f}" class="grid"/>')
        out.append(f'<text x="{x0 - 6}" y="{y + 4:.1f}" class="tick" text-anchor="end">'
                   f'{value:g}</text>')
    for length in (10, 40, 80, 128, 160, 200, 255):
        x = px(length)
        out.append(f'<line x1="{x:.1f}" y1="{y0 + height}" x2="{x:.1f}" y2="{y0 + height + 4}" '
                   f'class="axis"/>')
        out.append(f'<text x="{x:.1f}" y="{y0 + height + 16}" class="tick" '
                   f'text-anchor="middle">{length}</text>')
    out.append(f'<rect x="{x0}" y="{y0}" width="{width}" height="{height}" class="frame"/>')
    out.append(f'<text x="{x0 + width / 2}" y="{y0 + height + 32}" class="label" '
               f'text-anchor="middle">line length (characters)</text>')
    out.append(f'<text x="{x0 - 44}" y="{y0 + height / 2}" class="label" text-anchor="middle" '
               f'transform="rotate(-90 {x0 - 44} {y0 + height / 2})">{unit}</text>')
    for index, (label, colour, dashed, points) in enumerate(lines):
        path = " ".join(f"{px(length):.1f},{py(value):.1f}" for length, value in points)
        dash = ' stroke-dasharray="6 4"' if dashed else ""
        out.append(f'<polyline points="{path}" fill="none" stroke="{colour}" '
                   f'stroke-width="2"{dash}/>')
        for length, value in points:
            out.append(f'<circle cx="{px(length):.1f}" cy="{py(value):.1f}" r="2.5" '
                       f'fill="{colour}"/>')
        ly = y0 + height + 52 + index * 16
        out.append(f'<line x1="{x0 + 10}" y1="{ly - 4}" x2="{x0 + 34}" y2="{ly - 4}" '
                   f'stroke="{colour}" stroke-width="2"{dash}/>')
        out.append(f'<text x="{x0 + 40}" y="{ly}" class="legend">{label}</text>')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    runs = read_runs(sys.argv[1])
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="900" height="400" '
           'viewBox="0 0 900 400" font-family="sans-serif">',
           '<style>.title{font-size:14px;font-weight:bold}.tick{font-size:11px;fill:#444}'
           '.label{font-size:12px}.legend{font-size:11px}.grid{stroke:#ddd}'
           '.axis{stroke:#444}.frame{fill:none;stroke:#444}</style>',
           '<rect width="900" height="400" fill="white"/>']
    panel(80, 40, 340, 230, "Demo cycle cost", "microseconds a cycle",
          [(label, colour, dashed, series(runs, family, counter))
           for family, counter, label, colour, dashed in COST_SERIES], out)
    panel(530, 40, 340, 230, "Bytes sent to the terminal a cycle", "bytes a cycle",
          [(label, colour, dashed, series(runs, family, counter))
           for family, counter, label, colour, dashed in BYTES_SERIES], out)
    out.append("</svg>")
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
