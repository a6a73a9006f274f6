#!/usr/bin/env python3
"""Turns idsp_bench's JSON output into one Markdown table.

Each converter row shows its time per frame, its output rate, the fastest
baseline measured on the same output, size and cache state, and the ratio to
it (above 1 is slower); field-separating and deinterlacing classes also show
the ratio to their plain class, and the adaptive deinterlacing classes the
ratio to the blending deinterlacing class of their output and level, on the
same frames. A case run several times (--benchmark_repetitions) shows its
median. Baseline rows follow with their own figures; a legend under the
table says what the cache levels are.
A class made for a standard colour model is compared with the baselines of
the same output and model only (output names such as rgb32.bt709-limited);
zimg writes planar RGB only, so it has an output of its own (gbrp.MODEL) and
is never the best baseline of a packed output.
A source case (through the image API, from a source named before its output:
nv12:rgb32.bt601-limited) is compared with the baselines of the same source,
output and model, and with the I420 case of its output and model (× I420:
what loading that source costs). The combinations the library refuses are
listed under the table.
"""
import json
import sys


# What each cache level of the table is (bench/bench_frames.h).
LEVELS = [
    ("warm", "one random source frame and one destination, reused: in the cache. For the "
     "adaptive classes the frame is its own neighbours, so nothing moves (their best case)"),
    ("cold", "a rotation of random frames whose sources and destinations hold at least twice "
     "the last-level cache. For the adaptive classes the neighbours are unrelated random "
     "frames, so every sample moves (their worst case)"),
    ("video", "adaptive and blend classes only: four consecutive frames of a synthetic "
     "interlaced video (a still textured background, five objects moving at 4-32 pixels a "
     "field at 1080p, about a sixth of the picture), the middle two converted by turns with "
     "their neighbours, in the cache"),
    ("video-cold", "the same video, as many consecutive frames as make sources and "
     "destinations at least twice the last-level cache"),
]


def parse_label(label):
    words = label.split()
    return {key: value for key, _, value in (word.partition("=") for word in words)}


def load_runs(path):
    with open(path, encoding="utf-8") as stream:
        report = json.load(stream)
    runs = {}
    medians = {}
    for entry in report.get("benchmarks", []):
        if entry.get("error_occurred"):
            print(f"failed: {entry['name']}: {entry.get('error_message', '')}", file=sys.stderr)
            continue
        name = entry.get("run_name", entry["name"])
        if entry.get("run_type") == "aggregate":
            if entry.get("aggregate_name") == "median":
                medians[name] = entry
        else:
            runs.setdefault(name, entry)
    runs.update(medians)
    return report.get("context", {}), runs


def split_source(output):
    """The source and the output of an output name: ("nv12", "rgb32.bt601-limited"),
    ("", "rgb32") for the I420 frames of the converter classes."""
    source, _, rest = output.rpartition(":")
    return source, rest


def format_name(output, label):
    """The format column: a class's format code, or a baseline's output, the
    standard colour model ("RGB32 bt709-limited", "planar RGB bt709-limited"
    for zimg, whose only RGB output is planar) and the source a source case
    converts from ("NV12 → RGB32 bt601-limited")."""
    source, output = split_source(output)
    base, _, model = output.partition(".")
    if base == "gbrp":
        base = "planar RGB"
    name = label.get("format", base)
    name = f"{name} {model}" if model else name
    return f"{source.upper()} → {name}" if source else name


def milliseconds(entry):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[entry.get("time_unit", "ns")]
    return entry["cpu_time"] * scale


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} RESULTS.json", file=sys.stderr)
        return 2
    context, runs = load_runs(argv[1])
    rows = []
    for name, entry in runs.items():
        output, implementation, size, cache = name.split("/")[:4]
        label = parse_label(entry.get("label", ""))
        rows.append({
            "output": output, "implementation": implementation, "size": size,
            "cache": cache, "label": label,
            "baseline": "baseline" in label or "bound" in label, "bound": "bound" in label,
            "ms": milliseconds(entry), "rate": entry.get("bytes_per_second", 0.0) / 1e9,
            "order": entry.get("family_index", len(rows)),
        })
    by_key = {(r["output"], r["implementation"], r["size"], r["cache"]): r for r in rows}
    best = {}
    for row in rows:
        if row["baseline"] and not row["bound"]:
            key = (row["output"], row["size"], row["cache"])
            if key not in best or row["ms"] < best[key]["ms"]:
                best[key] = row

    print("| converter | format | mode | size | cache | ms/frame | GB/s "
          "| best baseline | × baseline | × plain | × blend | × I420 |")
    print("|---|---|---|---|---|---:|---:|---|---:|---:|---:|---:|")
    # Converters first, then baselines, within each size and cache state, each
    # in the order the benchmark registered them: the runs of a randomly
    # interleaved run come in any order.
    sections = {}
    for row in sorted(rows, key=lambda r: r["order"]):
        sections.setdefault((row["size"], row["cache"]), len(sections))
    rows.sort(key=lambda r: (sections[(r["size"], r["cache"])], r["baseline"], r["order"]))
    for row in rows:
        label = row["label"]
        baseline = best.get((row["output"], row["size"], row["cache"]))
        baseline_name = ratio = plain_ratio = ""
        if not row["baseline"] and baseline is not None:
            baseline_name = baseline["implementation"]
            ratio = f"{row['ms'] / baseline['ms']:.2f}"
        plain = by_key.get((row["output"], label.get("plain"), row["size"], row["cache"]))
        if plain is not None:
            plain_ratio = f"{row['ms'] / plain['ms']:.2f}"
        blend = by_key.get((row["output"], label.get("blend"), row["size"], row["cache"]))
        blend_ratio = f"{row['ms'] / blend['ms']:.2f}" if blend is not None else ""
        i420 = by_key.get(("i420:" + split_source(row["output"])[1], label.get("i420"),
                           row["size"], row["cache"]))
        i420_ratio = f"{row['ms'] / i420['ms']:.2f}" if i420 is not None else ""
        fmt = format_name(row["output"], label)
        mode = "bound" if row["bound"] else "baseline" if row["baseline"] else label.get("mode", "")
        print(f"| {row['implementation']} | {fmt} | {mode} | {row['size']} | {row['cache']} "
              f"| {row['ms']:.3f} | {row['rate']:.2f} | {baseline_name} | {ratio} "
              f"| {plain_ratio} | {blend_ratio} | {i420_ratio} |")
    levels = {row["cache"] for row in rows}
    print()
    for level, meaning in LEVELS:
        if level in levels:
            print(f"- {level}: {meaning}")
    refused = context.get("refused_sources", "").split()
    if refused:
        print()
        print("Not timed, as the library refuses them today (creation fails with "
              "IDSP_E_INVALIDARG), nor their libyuv baselines: " + ", ".join(refused))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
