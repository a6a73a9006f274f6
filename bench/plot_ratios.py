#!/usr/bin/env python3
"""Draws idsp_bench's JSON output as a bar chart (PNG): one bar per class and
baseline, its time over memcpy of the same output, size and cache state, so
that the memcpy line at 1 is the one to beat. One frame size and cache state
per chart (1920x1080 warm unless told otherwise).
"""
import argparse
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from format_table import load_runs, milliseconds, parse_label  # noqa: E402

# Colours by instruction set, and one per baseline library.
COLOURS = {
    "scalar": "#9e9e9e", "mmx": "#8fb9e0", "sse": "#4f8fcc", "sse2": "#1f5fa8",
    "ssse3": "#6a3d9a", "avx2": "#0b2e66", "libyuv": "#e08a1e", "swscale": "#3c9a4a",
}
OUTPUT_ORDER = ["planar", "yuy2", "rgb32", "rgb24", "rgb565", "rgb555"]


def bars_for(runs, size, cache):
    """The bars of one size and cache state, grouped by output."""
    entries = {}
    for name, entry in runs.items():
        output, implementation, run_size, run_cache = name.split("/")[:4]
        if (run_size, run_cache) == (size, cache):
            entries[(output, implementation)] = entry
    groups = []
    for output in sorted({key[0] for key in entries},
                         key=lambda o: OUTPUT_ORDER.index(o) if o in OUTPUT_ORDER else 99):
        copy = entries.get((output, "memcpy"))
        if copy is None:
            continue
        bars = []
        for (bar_output, implementation), entry in entries.items():
            if bar_output != output or implementation == "memcpy":
                continue
            label = parse_label(entry.get("label", ""))
            if "baseline" in label:
                kind = implementation.split(".")[0]
                text = implementation
            else:
                kind = label.get("isa", "scalar").split("+")[-1]
                text = f"{implementation} ({label.get('format', '')})"
            bars.append((text, milliseconds(entry) / milliseconds(copy), kind))
        # Baselines first, then the classes from the widest set down.
        rank = {"libyuv": 0, "swscale": 1, "avx2": 2, "ssse3": 3, "sse2": 4, "sse": 5, "mmx": 6,
                "scalar": 7}
        bars.sort(key=lambda bar: (rank.get(bar[2], 8), bar[0]))
        groups.append((output, milliseconds(copy), bars))
    return groups


def draw(groups, title, path):
    rows = sum(len(bars) + 1 for _, _, bars in groups)
    figure, axes = plt.subplots(figsize=(11, 1.2 + 0.24 * rows))
    labels, positions, widths, colours = [], [], [], []
    position = 0
    group_marks = []
    for output, copy_ms, bars in groups:
        group_marks.append((position, f"{output}: memcpy {copy_ms:.3f} ms"))
        position += 1
        for text, ratio, kind in bars:
            labels.append(text)
            positions.append(position)
            widths.append(ratio)
            colours.append(COLOURS.get(kind, "#b0b0b0"))
            position += 1
    axes.barh(positions, widths, color=colours, height=0.75)
    axes.set_yticks(positions)
    axes.set_yticklabels(labels, fontsize=8)
    axes.set_ylim(position - 0.5, -0.7)
    axes.set_xscale("log")
    axes.set_xlim(min(0.3, min(widths) / 1.3), max(widths) * 2.2)
    axes.axvline(1.0, color="#c62828", linewidth=1.5, zorder=3)
    axes.text(1.0, 1.0, "memcpy = 1", color="#c62828", fontsize=8, ha="center", va="bottom",
              transform=axes.get_xaxis_transform())
    for mark, text in group_marks:
        axes.axhline(mark - 0.5, color="#bdbdbd", linewidth=0.8)
        axes.text(axes.get_xlim()[0] * 1.05, mark, text, fontsize=9, fontweight="bold",
                  va="center")
    for y, width in zip(positions, widths):
        axes.text(width * 1.04, y, f"{width:.2f}", fontsize=7, va="center")
    axes.set_xlabel("time per frame ÷ memcpy of the same output (log scale; lower is faster)")
    axes.grid(axis="x", which="both", color="#e0e0e0", linewidth=0.5)
    axes.set_axisbelow(True)
    handles = [plt.Rectangle((0, 0), 1, 1, color=colour) for colour in COLOURS.values()]
    figure.legend(handles, list(COLOURS), loc="lower center", fontsize=8, ncol=len(COLOURS),
                  frameon=False)
    axes.set_title(title, fontsize=10, pad=14)
    axes.xaxis.set_major_formatter(matplotlib.ticker.FormatStrFormatter("%g"))
    figure.tight_layout(rect=(0, 0.3 / figure.get_figheight(), 1, 1))
    figure.savefig(path, dpi=110)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", help="idsp_bench's JSON output")
    parser.add_argument("png", help="the chart to write")
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--cache", default="warm", choices=["warm", "cold"])
    parser.add_argument("--title", default="", help="first line of the title (the machine)")
    arguments = parser.parse_args(argv[1:])
    context, runs = load_runs(arguments.results)
    groups = bars_for(runs, arguments.size, arguments.cache)
    if not groups:
        print(f"no {arguments.size} {arguments.cache} runs with a memcpy baseline in "
              f"{arguments.results}", file=sys.stderr)
        return 1
    ceiling = context.get("ceiling", "none (all the processor offers)")
    title = (f"{arguments.title}\n" if arguments.title else "") + (
        f"idsp classes and baselines, {arguments.size} {arguments.cache}, "
        f"instruction-set ceiling: {ceiling}")
    draw(groups, title, arguments.png)
    print(f"chart: {arguments.png}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
