#!/usr/bin/env python3
"""Sets the ratios of idsp_ratio_timer's 64-bit and 32-bit runs side by side.

Each run prints one line per case (output, implementation, format, mode, isa,
size, cache, ms). A target may have several runs, interleaved with the other
target's; a case's time is its fastest over them. The ratio is a class's time
over memcpy of its output size on the same target, size and cache state, so
that each target is measured against the copy of its own C library; "32/64
ratio" is the 32-bit ratio over the 64-bit one. Wine's memcpy is not glibc's,
so the two copies can differ by a fifth and more; "32/64 time" is the 32-bit
time over the 64-bit one, which only the processor's code decides.
"""
import argparse
import sys

# A wide class whose 32-bit ratio is further than this from its 64-bit one is
# marked in the table.
TOLERANCE = 1.2
WIDE_SETS = ("sse2", "avx2")


def load(paths):
    fastest = {}
    order = []
    for path in paths:
        with open(path, encoding="utf-8") as stream:
            for line in stream:
                fields = line.rstrip("\r\n").split("\t")
                if len(fields) != 8:
                    continue
                output, implementation, fmt, mode, isa, size, cache, ms = fields
                key = (output, implementation, size, cache)
                if key not in fastest:
                    order.append(key)
                    fastest[key] = {"format": fmt, "mode": mode, "isa": isa, "ms": float(ms)}
                else:
                    fastest[key]["ms"] = min(fastest[key]["ms"], float(ms))
    return order, fastest


def ratio(cases, key):
    output, _, size, cache = key
    copy = cases.get((output, "memcpy", size, cache))
    case = cases.get(key)
    if copy is None or case is None:
        return None
    return case["ms"] / copy["ms"]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--x64", nargs="+", required=True, help="runs of the 64-bit build")
    parser.add_argument("--win32", nargs="+", required=True, help="runs of the 32-bit DLL")
    arguments = parser.parse_args(argv[1:])
    order, native = load(arguments.x64)
    _, windows = load(arguments.win32)
    print("| converter | format | mode | isa | size | cache | 64-bit ms | 64-bit × memcpy "
          "| 32-bit ms | 32-bit × memcpy | 32/64 ratio | 32/64 time |")
    print("|---|---|---|---|---|---|---:|---:|---:|---:|---:|---:|")
    # Classes first, then the memcpy rows they are measured against.
    order.sort(key=lambda key: (key[2], key[3], key[1] == "memcpy"))
    marked = 0
    for key in order:
        output, implementation, size, cache = key
        case = native[key]
        other = windows.get(key)
        native_ratio, windows_ratio = ratio(native, key), ratio(windows, key)
        cells = [f"{case['ms']:.3f}", "", "", "", "", ""]
        if implementation != "memcpy":
            cells[1] = f"{native_ratio:.2f}"
        if other is not None:
            cells[2] = f"{other['ms']:.3f}"
            cells[5] = f"{other['ms'] / case['ms']:.2f}"
            if implementation != "memcpy" and windows_ratio is not None:
                cells[3] = f"{windows_ratio:.2f}"
                relative = windows_ratio / native_ratio
                mark = ""
                if case["isa"] in WIDE_SETS and relative > TOLERANCE:
                    mark = " *"
                    marked += 1
                cells[4] = f"{relative:.2f}{mark}"
        print(f"| {implementation} | {case['format']} | {case['mode']} | {case['isa']} | {size} "
              f"| {cache} | " + " | ".join(cells) + " |")
    if marked:
        print(f"\n* a wide class whose 32-bit ratio is more than {TOLERANCE}x its 64-bit one")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
