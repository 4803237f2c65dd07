#!/usr/bin/env python3
"""Draws how the cost grows, as a small SVG from the JSON that `make bench`
writes, and prints the table of docs/performance.md: for each window size,
stack depth and line length the time, the cells touched, the time a cell and
that against the memory limit's time a cell (BM_FillRectLimit's).

Usage: bench/plot_growth.py build-release/bench/results.json docs/growth.svg
"""

import sys

from plot import UNIT_NS, nice_top, read_runs

# (benchmark family, label of its argument, panel title)
PANELS = [
    ("BM_GrowthWindow", "window (columns x rows)", "Open and remove, by size"),
    ("BM_GrowthStackOpenRemove", "windows on the stack", "Open and remove the top, by depth"),
    ("BM_GrowthStackRaiseBottom", "windows on the stack", "Raise the bottom, by depth"),
    ("BM_DemoCycle", "line length (characters)", "Demo cycle, by line length"),
]


def nanoseconds(run):
    return run["cpu_time"] * UNIT_NS[run["time_unit"]]


def points(runs, family):
    """(argument text, x, time ns, cells) of one family, in order of x."""
    found = []
    for name, run in runs.items():
        parts = name.split("/")
        if parts[0] != family or len(parts) < 2 or not parts[1].isdigit():
            continue
        args = [int(p) for p in parts[1:] if p.isdigit()]
        label = " x ".join(str(a) for a in args)
        x = args[0] * args[1] if len(args) > 1 else args[0]
        found.append((label, x, nanoseconds(run), run.get("cells", 0.0)))
    return sorted(found, key=lambda point: point[1])


def panel(x0, y0, width, height, title, xlabel, data, out):
    """Time against the argument, with the memory limit for the same cells."""
    top = nice_top(max(t for _, _, t, _ in data) * 1.05)
    left, right = min(x for _, x, _, _ in data), max(x for _, x, _, _ in data)
    right = right if right > left else left + 1

    def px(x):
        return x0 + (x - left) / (right - left) * width

    def py(value):
        return y0 + height - value / top * height

    out.append(f'<text x="{x0}" y="{y0 - 10}" class="title">{title}</text>')
    for k in range(6):
        y = py(top * k / 5)
        out.append(f'<line x1="{x0}" y1="{y:.1f}" x2="{x0 + width}" y2="{y:.1f}" class="grid"/>')
        out.append(f'<text x="{x0 - 6}" y="{y + 4:.1f}" class="tick" text-anchor="end">'
                   f'{top * k / 5:g}</text>')
    for label, x, _, _ in data:
        out.append(f'<text x="{px(x):.1f}" y="{y0 + height + 14}" class="tick" '
                   f'text-anchor="middle">{label.split(" x ")[0]}</text>')
    out.append(f'<rect x="{x0}" y="{y0}" width="{width}" height="{height}" class="frame"/>')
    out.append(f'<text x="{x0 + width / 2}" y="{y0 + height + 30}" class="label" '
               f'text-anchor="middle">{xlabel}</text>')
    path = " ".join(f"{px(x):.1f},{py(t):.1f}" for _, x, t, _ in data)
    out.append(f'<polyline points="{path}" fill="none" stroke="#1f77b4" stroke-width="2"/>')
    for _, x, t, _ in data:
        out.append(f'<circle cx="{px(x):.1f}" cy="{py(t):.1f}" r="2.5" fill="#1f77b4"/>')


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    runs = read_runs(sys.argv[1])
    limit = nanoseconds(runs["BM_FillRectLimit"]) / 2000
    print(f"memory limit: {limit:.4f} ns a cell (BM_FillRectLimit / 2000)\n")
    print("| work | time | cells touched | time a cell | against the limit |")
    print("|---|---:|---:|---:|---:|")
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="900" height="560" '
           'viewBox="0 0 900 560" font-family="sans-serif">',
           '<style>.title{font-size:13px;font-weight:bold}.tick{font-size:10px;fill:#444}'
           '.label{font-size:11px}.grid{stroke:#ddd}.frame{fill:none;stroke:#444}</style>',
           '<rect width="900" height="560" fill="white"/>',
           '<text x="20" y="548" class="label">processor time in nanoseconds (vertical), '
           'one point a benchmark of bench/growth_bench.cpp and BM_DemoCycle</text>']
    for index, (family, xlabel, title) in enumerate(PANELS):
        data = points(runs, family)
        if not data:
            continue
        for label, _, t, cells in data:
            per = t / cells if cells else 0
            against = f"{per / limit:.0f}x" if cells else "-"
            print(f"| {title.split(',')[0]}, {label} | {t:,.0f} ns | {cells:,.0f} | "
                  f"{per:.2f} ns | {against} |")
        panel(70 + (index % 2) * 440, 40 + (index // 2) * 250, 360, 170, title, xlabel, data,
              out)
    out.append("</svg>")
    with open(sys.argv[2], "w", encoding="utf-8") as target:
        target.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
