# scripts/bench's GStreamer section: idspconvert against GStreamer's own
# elements at 1920x1080 (bench/gst_bench.cpp says how it times them), on one
# processor. Needs the build in $build and the processor in $cpu.
gst_section() {
  if ! cmake --build "$build" -j8 --target idsp_gst_bench gstidsp >"$build/gst-build.log" 2>&1; then
    echo "GStreamer section skipped: idsp_gst_bench did not build (see $build/gst-build.log;"
    echo "it needs GStreamer's development files and base and good plugins)"
    return 0
  fi
  local frames=60 rounds=9
  [ "$quick" = 1 ] && { frames=30; rounds=3; }
  echo
  echo "GStreamer: idspconvert against videoconvert and deinterlace, on processor $cpu"
  # A registry of the build's own, so that a stale user registry plays no part.
  GST_REGISTRY=$PWD/$build/gst-registry.bin taskset -c "$cpu" "$build/bin/idsp_gst_bench" \
    --frames "$frames" --rounds "$rounds"
  gst_launch_section
}

# The same comparisons as whole gst-launch-1.0 pipelines, the way a user runs
# them: N frames of videotestsrc pattern=black, each pipeline's wall time less
# that of the source alone (which also takes out the start-up), the fastest of
# a few interleaved runs. Coarser than the harness, a cross-check of it.
gst_launch_section() {
  local frames=300 runs=5
  [ "$quick" = 1 ] && { frames=150; runs=3; }
  echo
  echo "GStreamer pipelines (gst-launch-1.0, $frames frames, fastest of $runs runs, source alone subtracted):"
  GST_REGISTRY=$PWD/$build/gst-registry.bin GST_PLUGIN_PATH=$PWD/$build/lib/gstreamer-1.0 \
    python3 - "$cpu" "$frames" "$runs" <<'PYTHON'
import subprocess, sys, time
cpu, frames, runs = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
def source(format):
    return (f"videotestsrc num-buffers={frames} pattern=black ! video/x-raw,format={format},"
            "width=1920,height=1080,framerate=25/1,colorimetry=bt709")
interlaced = source("I420") + ",interlace-mode=interleaved"
convert = "videoconvert n-threads=1"
deinterlace = "deinterlace method=vfir ! " + convert
comparisons = [  # what is compared, source, GStreamer's chain, output format, target
    ("BGRx", source("I420"), convert, "BGRx", 3.0),
    ("BGR", source("I420"), convert, "BGR", 5.0),
    ("RGB16", source("I420"), convert, "RGB16", 5.0),
    ("YUY2", source("I420"), convert, "YUY2", 1.0),
    ("BGRx, deinterlaced", interlaced, deinterlace, "BGRx", 6.0),
    ("BGRx from NV12", source("NV12"), convert, "BGRx", None),
    ("BGRx from NV12", source("NV12"), "videoconvert", "BGRx", None),
]
def pipeline(src, chain, output):
    middle = f" ! {chain} ! video/x-raw,format={output}" if chain else ""
    return f"{src}{middle} ! fakesink"
def launch(p):
    return ["taskset", "-c", cpu, "gst-launch-1.0", "-q", *p.split()]
# A source the element does not take yet is left out until it does, with
# what gst-launch-1.0 said.
skipped = {}
for label, s, _, output, _ in comparisons:
    probe = pipeline(s.replace(f"num-buffers={frames}", "num-buffers=1"), "idspconvert", output)
    result = subprocess.run(launch(probe), capture_output=True, text=True)
    if result.returncode != 0:
        said = (result.stderr.strip() or result.stdout.strip()).splitlines()
        skipped[(label, s)] = said[-1] if said else f"exit status {result.returncode}"
kept = [c for c in comparisons if (c[0], c[1]) not in skipped]
pipelines = {pipeline(s, None, None) for _, s, _, _, _ in kept}
for _, s, chain, output, _ in kept:
    pipelines.add(pipeline(s, "idspconvert", output))
    pipelines.add(pipeline(s, chain, output))
best = {p: float("inf") for p in pipelines}
for _ in range(runs):
    for p in sorted(pipelines):
        start = time.perf_counter()
        subprocess.run(launch(p), check=True)
        best[p] = min(best[p], time.perf_counter() - start)
def per_frame(src, chain, output):
    return (best[pipeline(src, chain, output)] - best[pipeline(src, None, None)]) * 1000 / frames
print("| output | idsp | ms | GStreamer | ms | speed-up | target |")
print("|---|---|---:|---|---:|---:|---:|")
for label, s, chain, output, target in kept:
    ours, theirs = per_frame(s, "idspconvert", output), per_frame(s, chain, output)
    ratio = theirs / max(ours, 1e-6)
    met = "" if target is None else f"{target:.1f}{'' if ratio >= target else ' (missed)'}"
    print(f"| {label} | idspconvert | {ours:.3f} | {chain} | {theirs:.3f} | {ratio:.2f} | {met} |")
for label, s, chain, _, _ in comparisons:
    if (label, s) in skipped:
        print(f"skipped {label} against {chain}: {skipped[(label, s)]}")
PYTHON
}
