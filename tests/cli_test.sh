#!/usr/bin/env bash
# idsp-convert end to end: exit statuses and messages for usage errors and bad
# input, the output of every format this build serves, threads, PNGs, pipes,
# and, when FFmpeg is installed, streams made by FFmpeg compared with what the
# library gives directly.
# Usage: cli_test.sh IDSP_CONVERT DIRECT_CONVERT WORK_DIRECTORY
set -uo pipefail
tool=$(realpath "$1") direct=$(realpath "$2") work=$3
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS TEXT ARGS...: the tool exits with STATUS and says TEXT on stderr.
expect() {
  local status=$1 text=$2 rc=0
  shift 2
  "$tool" "$@" >stdout.txt 2>stderr.txt || rc=$?
  [ "$rc" -eq "$status" ] || fail "idsp-convert $*: exit $rc, expected $status: $(cat stderr.txt)"
  grep -qF -- "$text" stderr.txt || fail "idsp-convert $*: stderr lacks \"$text\": $(cat stderr.txt)"
}

same() {  # same FILE FILE WHAT
  cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"
}

size_is() {  # size_is FILE BYTES WHAT
  local size
  size=$(wc -c <"$1")
  [ "$size" -eq "$2" ] || fail "$3: $1 has $size bytes, expected $2"
}

# The demo writes an interlaced 320x240 clip of 8 frames to work with.
"$tool" --demo -o demo --quiet || fail "--demo failed"
clip=demo/clip.y4m
[ -s demo/contact_sheet.png ] || fail "--demo wrote no contact sheet"
frame_bytes=$((320 * 240 * 3 / 2))

# The --isa choices as --help lists them, the library's instruction sets after
# auto and scalar, narrowest first: those that set a limit (all but auto), the
# wide ones (every set after SSE, whose classes widen the SSE ones), and the
# list as a message names them ("auto, scalar, ... or avx2").
isa_choices=$("$tool" --help | sed -n 's/^ *--isa \([a-z0-9|]*\)$/\1/p')
[[ $isa_choices == auto\|scalar\|mmx\|sse\|* ]] ||
  fail "--help lists the --isa choices \"$isa_choices\""
IFS='|' read -r -a limiting_isas <<<"${isa_choices#auto|}"
IFS='|' read -r -a wide_isas <<<"${isa_choices#*|sse|}"
isa_list=$(sed -e 's/|/, /g' -e 's/\(.*\), /\1 or /' <<<"$isa_choices")

# Usage errors: status 2.
expect 2 "no input given"
expect 2 "no output format" "$clip"
expect 2 "unknown output format \"bogus\"" "$clip" -f bogus
expect 2 "unknown output format \"[V12\"" "$clip" -f '[V12'
expect 2 "unknown option --gamma" "$clip" -f i420 --gamma
expect 2 "-f needs a value" "$clip" -f
expect 2 "--brightness takes a whole number" "$clip" -f i420 --brightness abc
expect 2 "--brightness takes a whole number" "$clip" -f i420 --brightness 300
expect 2 "--threads takes a whole number from 0 to 64" "$clip" -f i420 --threads 65
expect 2 "--threads takes a whole number" "$clip" -f i420 --threads many
expect 2 "--frames takes a whole number" "$clip" -f i420 --frames -1
expect 2 "--isa takes $isa_list, not \"bogus\"" "$clip" -f i420 --isa bogus
expect 2 "--interlaced-chroma takes on or off" "$clip" -f i420 --interlaced-chroma maybe
expect 2 "may hold one frame number" "$clip" -f i420 --png 'f%s.png'
expect 2 "may hold one frame number" "$clip" -f i420 --png 'f%d_%d.png'
expect 2 "--size: size \"10\" is not WxH" "$clip" -f i420 --size 10
expect 2 "--size: width 0 out of range" "$clip" -f i420 --size 0x10
expect 2 "YUV4MPEG2 output holds planar formats only" "$clip" -f rgb32 -o out.y4m
expect 2 "--fields applies to the planar formats" "$clip" -f rgb24 --fields
expect 2 "more than one input" "$clip" "$clip" -f i420
# Combinations in which an option would do nothing, or the output would be lost.
expect 2 "nothing to write: give -o FILE" "$clip" -f i420
expect 2 "--y4m needs -o FILE" "$clip" -f i420 --y4m --png 'y%d.png'
expect 2 "holds no frame number such as %04d" "$clip" -f i420 --png one.png
expect 2 "holds no frame number such as %04d" "$clip" -f i420 --png '100%%.png'
expect 2 "--deinterlace does nothing with lyuv" "$clip" -f lyuv --deinterlace -o x.raw
expect 2 "--deinterlace does nothing with yv12-fields" "$clip" -f yv12 --fields --deinterlace -o x.raw
expect 2 "--interlaced-chroma does nothing with --deinterlace" "$clip" -f yuy2 --deinterlace \
  --interlaced-chroma on -o x.raw
expect 2 "--interlaced-chroma does nothing with i420" "$clip" -f i420 --interlaced-chroma off -o x.raw
expect 2 "--flip applies to the packed formats" "$clip" -f yv12 --flip -o x.raw
expect 2 "--method takes blend or adaptive, not \"yadif\"" "$clip" -f i420 --method yadif -o x.raw
expect 2 "--rate takes frame or field, not \"double\"" "$clip" -f i420 --method adaptive --rate double -o x.raw
expect 2 "--field-order takes tff or bff, not \"top\"" "$clip" -f i420 --method adaptive --field-order top -o x.raw
expect 2 "--rate applies to --deinterlace --method adaptive" "$clip" -f i420 --deinterlace --rate field -o x.raw
expect 2 "--rate applies to --deinterlace --method adaptive" "$clip" -f i420 --method blend --rate frame -o x.raw
expect 2 "--field-order applies to --deinterlace --method adaptive" "$clip" -f rgb32 --field-order bff -o x.raw
expect 2 "--method does nothing with lyuv" "$clip" -f lyuv --method adaptive -o x.raw
expect 2 "--interlaced-chroma does nothing with --method" "$clip" -f rgb32 --method adaptive \
  --interlaced-chroma on -o x.raw
expect 2 "--method does nothing with --demo" --demo --method adaptive
expect 2 "--rate does nothing with --info" --info --rate field
expect 2 "--progress and --quiet contradict" "$clip" -f i420 -o x.raw --progress --quiet
expect 2 "--size is for raw I420 input" "$clip" --size 320x240 -f i420 -o x.raw
expect 2 "--format does nothing with --demo" --demo -f rgb32
expect 2 "--threads does nothing with --demo" --demo --threads 2
expect 2 "--demo takes no input" --demo "$clip"
expect 2 "--output does nothing with --info" --info -o x.raw
expect 2 "--colour takes default, bt601, bt709 or bt2020, not \"bt470\"" "$clip" -f rgb32 --colour bt470 -o x.raw
expect 2 "--range takes limited or full, not \"tv\"" "$clip" -f rgb32 --range tv -o x.raw
expect 2 "--range does nothing with --colour default" "$clip" -f rgb32 --colour default --range full -o x.raw
expect 2 "--colour does nothing with i420 without --png" "$clip" -f i420 --colour bt709 -o x.raw
expect 2 "--range does nothing with yuy2 without --png" "$clip" -f yuy2 --range full -o x.raw
expect 2 "--colour does nothing with --info" --info --colour bt601
expect 2 "--range does nothing with --demo" --demo --range full
cp "$clip" self.y4m
expect 2 "-o self.y4m is the input: it would be overwritten" self.y4m -f i420 -o self.y4m
same "$clip" self.y4m "an input named as the output"
[ -e x.raw ] && fail "a refused command wrote x.raw"
"$tool" --version >version.txt || fail "--version"
grep -q "^idsp-convert [0-9]" version.txt || fail "--version says $(cat version.txt)"
if command -v script >/dev/null; then
  # A terminal as standard output: raw frames would garble it.
  script -qec "\"$tool\" \"$clip\" -f rgb32 -o -" /dev/null >terminal.txt 2>&1
  grep -q "refusing to write raw frames to a terminal" terminal.txt ||
    fail "raw frames to a terminal: $(head -c 300 terminal.txt)"
fi

# Bad input: status 1, naming the file and the frame; the frames before a bad
# one are written.
printf '' >empty.y4m
printf 'YUV4MPEG2 W100000 H10\nFRAME\n' >huge.y4m
printf 'YUV4MPEG2 W4 H4 Z1\nFRAME\n' >tag.y4m
printf 'YUV4MPEG2 W4 H4 C411\nFRAME\n' >c411.y4m
printf 'RIFF....AVI LIST' >not.y4m
head -c $((60 + 2 * (frame_bytes + 6) + 1000)) "$clip" >cut.y4m
head -c $((2 * frame_bytes + 10)) /dev/zero >cut.yuv
expect 1 "nothing.y4m: No such file" nothing.y4m -f i420 -o x.raw
expect 1 "empty.y4m: header: empty input" empty.y4m -f i420 -o x.raw
expect 1 "huge.y4m: header: width 100000 out of range" huge.y4m -f i420 -o x.raw
expect 1 "tag.y4m: header: unknown tag \"Z1\"" tag.y4m -f i420 -o x.raw
expect 1 "c411.y4m: header: colour space \"C411\" is not 4:2:0" c411.y4m -f i420 -o x.raw
expect 1 "not.y4m: header: not a YUV4MPEG2 stream" not.y4m -f i420 -o x.raw
expect 1 "demo: Is a directory" demo -f i420 -o x.raw
expect 1 "standard input: header: read error: Bad file descriptor" - -f i420 -o x.raw <&-
expect 1 "standard input: frame 1: this is a YUV4MPEG2 stream, not raw I420" - --size 320x240 \
  -f i420 -o x.raw <"$clip"
expect 1 "--png nowhere/f%d.png: no directory nowhere" "$clip" -f i420 --png 'nowhere/f%d.png'
[ -e nowhere ] && fail "--png made the directory nowhere"
expect 1 "cut.y4m: frame 3: truncated" cut.y4m -f i420 -o cut_out.yuv --threads 2
size_is cut_out.yuv $((2 * frame_bytes)) "frames before a truncated one"
expect 1 "standard input: frame 3: truncated" - -f i420 -o cut_stdin.yuv <cut.y4m
size_is cut_stdin.yuv $((2 * frame_bytes)) "frames before a truncated one on stdin"
expect 1 "cut.yuv: frame 3: truncated: 10 of" cut.yuv --size 320x240 -f i420 -o cut_raw.yuv
size_is cut_raw.yuv $((2 * frame_bytes)) "raw frames before a truncated one"
: >empty.yuv
expect 1 "empty.yuv: frame 1: empty input" empty.yuv --size 16x16 -f i420 -o x.raw

# Every format the build serves, plain and deinterlacing, converts the clip;
# the others are refused as not supported by this build (status 3).
"$tool" --info >info.txt || fail "--info failed"
grep -q "^processor: " info.txt || fail "--info names no processor"
# "MMX yes, SSE yes, ...": every set, narrowest first.
usable_sets=""
for isa in "${limiting_isas[@]:1}"; do usable_sets+="${usable_sets:+, }${isa^^} \(yes\|no\)"; done
grep -q "execution probes: $usable_sets\$" info.txt || fail "--info does not list every instruction set"
raw_bytes() {
  case $1 in
    yuy2) echo $((320 * 240 * 2)) ;;
    rgb32) echo $((320 * 240 * 4)) ;;
    rgb24) echo $((320 * 240 * 3)) ;;
    rgb565 | rgb555) echo $((320 * 240 * 2)) ;;
    *) echo $frame_bytes ;;
  esac
}
served=()
for format in yv12 iyuv i420 yv12-fields lyuv l420 yuy2 rgb32 rgb24 rgb565 rgb555; do
  line=$(awk -v f="$format" '$1 == f' info.txt)
  if [ -z "$line" ]; then
    fail "--info does not list $format"
    continue
  fi
  for deinterlace in "" --deinterlace; do
    column=$([ -z "$deinterlace" ] && echo 1 || echo 2)
    supported=$(awk -F'  +' -v c="$column" '{print $(c + 3)}' <<<"$line")
    out="$format$deinterlace"
    if [ "$supported" = "not supported by this build" ]; then
      expect 3 "is not supported by this build" "$clip" -f "$format" $deinterlace -o "$out.raw"
      continue
    fi
    if [ -n "$deinterlace" ] && [[ $format =~ ^(yv12-fields|lyuv|l420)$ ]]; then
      # The field formats separate the fields whatever the mode.
      expect 2 "--deinterlace does nothing with $format" "$clip" -f "$format" --deinterlace -o x.raw
      continue
    fi
    served+=("$format $deinterlace")
    expect 0 "8 frames 320x240 -> $format" "$clip" -f "$format" $deinterlace -o "$out.raw"
    size_is "$out.raw" $((8 * $(raw_bytes "$format"))) "$format $deinterlace"
    "$tool" "$clip" -f "$format" $deinterlace -o "$out.threads.raw" --threads 3 --quiet ||
      fail "$format $deinterlace with 3 threads"
    same "$out.raw" "$out.threads.raw" "$format $deinterlace with 3 threads"
    for isa in "${limiting_isas[@]}"; do
      "$tool" "$clip" -f "$format" $deinterlace --isa $isa --quiet -o "$out.$isa.raw" ||
        fail "$format $deinterlace --isa $isa"
    done
    # The wide classes write exactly what the MMX and SSE classes they widen write.
    for isa in "${wide_isas[@]}"; do
      same "$out.sse.raw" "$out.$isa.raw" "$format $deinterlace --isa $isa against --isa sse"
    done
  done
done
[ ${#served[@]} -gt 0 ] || fail "the build serves no format"

# The instruction-set ceiling reaches the factory.
expect 0 "with CYv12Converter (class YV12)" "$clip" -f yv12 --isa scalar -o /dev/null

# A failed write is an error whatever its size: into a device that is always
# full, past a file size limit, onto a full file system (where this machine
# lets the test mount one), raw, YUV4MPEG2 or PNG, a file or standard output.
printf 'YUV4MPEG2 W4 H2\nFRAME\n000000000000' >tiny.y4m
{
  echo "YUV4MPEG2 W16 H16"
  frame=$(head -c 384 /dev/zero | tr '\0' 'x')
  for _ in $(seq 300); do printf 'FRAME\n%s' "$frame"; done
} >small.y4m
# Noise does not compress: its PNGs are as large as the pictures.
{ echo "YUV4MPEG2 W320 H240"; printf 'FRAME\n'; head -c $frame_bytes /dev/urandom; } >noise.y4m
full=full_fs
mkdir -p $full
mounted=0
mount -t tmpfs -o size=64k tmpfs $full 2>/dev/null && mounted=1
write_failures=(
  "/dev/full|No space left|tiny.y4m -f yuy2 -o /dev/full"
  "/dev/full|No space left|tiny.y4m -f i420 --y4m -o /dev/full"
  "/dev/full|No space left|$clip -f rgb32 -o /dev/full --threads 3"
  "standard output|No space left|tiny.y4m -f yuy2 -o - >/dev/full"
  "standard output|No space left|tiny.y4m -f i420 --y4m -o - >/dev/full"
  "limited.raw|File too large|$clip -f rgb32 -o limited.raw LIMIT"
  "limited.raw|File too large|small.y4m -f i420 -o limited.raw LIMIT"
  "limited1.png|File too large|noise.y4m -f rgb24 --png limited%d.png LIMIT"
)
[ -w /dev/full ] || write_failures=("${write_failures[@]:5}")
if [ $mounted = 1 ]; then
  write_failures+=(
    "$full/out.raw|No space left|small.y4m -f rgb32 -o $full/out.raw"
    "$full/out.y4m|No space left|small.y4m -f iyuv -o $full/out.y4m --threads 4"
    "$full/f1.png|No space left|noise.y4m -f rgb32 --png $full/f%d.png"
  )
else
  echo "cannot mount a small file system here: skipping the full file system cases"
fi
for case in "${write_failures[@]}"; do
  IFS='|' read -r name reason command <<<"$case"
  limit=unlimited
  [[ $command == *LIMIT ]] && limit=16 command=${command% LIMIT}
  rc=0
  # A file size limit makes writes past it fail (with the signal ignored).
  (trap '' XFSZ; ulimit -f $limit; eval "\"\$tool\" $command" 2>stderr.txt) || rc=$?
  [ $rc -eq 1 ] || fail "idsp-convert $command: exit $rc, expected 1 for a failed write"
  grep -qF "$name: write failed: $reason" stderr.txt ||
    fail "idsp-convert $command: stderr lacks \"$name: write failed: $reason\": $(cat stderr.txt)"
  rm -f $full/* limited*
done
# A file system that fills up during PNG output: the frames before keep
# their complete PNGs, the one that did not fit leaves none behind, and the
# failure is told once (not by libpng as well).
if [ $mounted = 1 ]; then
  { echo "YUV4MPEG2 W64 H64"; for _ in $(seq 12); do printf 'FRAME\n'; head -c 6144 /dev/urandom; done; } >noise64.y4m
  for threads in 1 4; do
    rc=0
    "$tool" noise64.y4m -f rgb24 --threads $threads --png $full/f%02d.png 2>stderr.txt || rc=$?
    [ $rc -eq 1 ] || fail "PNGs onto a full file system, $threads threads: exit $rc, expected 1"
    [ "$(wc -l <stderr.txt)" -eq 1 ] && grep -q "png: write failed: No space left" stderr.txt ||
      fail "PNGs onto a full file system, $threads threads: not one message: $(cat stderr.txt)"
    failed=$(sed -n 's/.*: \([^ ]*\.png\): write failed.*/\1/p' stderr.txt)
    [ -n "$failed" ] && [ ! -e "$failed" ] ||
      fail "PNGs onto a full file system, $threads threads: the failed $failed was left behind"
    # The failure told is that of the first frame in order that failed;
    # which one that is depends on how the workers' writes interleave.
    number=$(sed -n 's/.*f0*\([0-9][0-9]*\)\.png: write failed.*/\1/p' stderr.txt)
    [ $threads -gt 1 ] || [ "${number:-0}" -gt 1 ] ||
      fail "PNGs onto a full file system, 1 thread: no PNG fitted before frame $number's"
    for ((i = 1; i < ${number:-0}; ++i)); do
      [ -e "$(printf '%s/f%02d.png' $full $i)" ] ||
        fail "PNGs onto a full file system, $threads threads: frame $i's PNG, before the failure, is missing"
    done
    for png in $full/*.png; do
      [ -e "$png" ] || continue
      [ "$(tail -c 8 "$png" | head -c 4)" = IEND ] ||
        fail "PNGs onto a full file system, $threads threads: $png is incomplete"
    done
    rm -f $full/*
  done
fi
[ $mounted = 1 ] && umount $full

# A reader of standard output that goes away: the tool says so once and
# exits 1, even when it was started with the signal's default action.
env --default-signal=PIPE "$tool" "$clip" -f rgb32 --threads 4 -o - 2>stderr.txt | head -c 1 >/dev/null
rc=${PIPESTATUS[0]}
[ "$rc" -eq 1 ] || fail "-o - into a closed pipe: exit $rc, expected 1"
[ "$(grep -c . stderr.txt)" -eq 1 ] && grep -qF "standard output: write failed: Broken pipe" stderr.txt ||
  fail "-o - into a closed pipe: stderr is not one \"write failed: Broken pipe\": $(cat stderr.txt)"

# Threads change nothing in the output: an odd-sized clip through every
# format served, on one thread, eight and one per processor.
odd_frame=$((97 * 65 + 2 * 49 * 33))
{
  echo "YUV4MPEG2 W97 H65 It"
  for _ in $(seq 12); do printf 'FRAME\n'; head -c $odd_frame /dev/urandom; done
} >odd.y4m
for entry in "${served[@]}"; do
  read -r format deinterlace <<<"$entry"
  for threads in 1 8 auto; do
    "$tool" odd.y4m -f "$format" $deinterlace --threads $threads -o "odd.$threads.raw" --quiet ||
      fail "odd.y4m -f $format $deinterlace --threads $threads"
  done
  same odd.1.raw odd.8.raw "odd.y4m -f $format $deinterlace on 8 threads"
  same odd.1.raw odd.auto.raw "odd.y4m -f $format $deinterlace on --threads auto"
done

# Adaptive deinterlacing, where the build serves it (tool_fields_test checks
# its frames against the library's own call). --method alone implies
# --deinterlace; the field order comes from an It or Ib tag, top first for
# other tags and raw input, and --field-order wins over the tag; field rate
# gives two progressive frames per input frame at twice the Y4M frame rate;
# threads and the wide instruction sets change no byte.
adaptive_served() {  # adaptive_served FORMAT: whether --info lists a class for it
  local cell
  cell=$(awk -F'  +' -v f="$1" '$2 == f {print $6}' info.txt)
  [ -n "$cell" ] && [ "$cell" != "not supported by this build" ]
}
if adaptive_served rgb32; then
  sed '1s/ It / Ib /' "$clip" >clip_ib.y4m
  sed '1s/ It / Ip /' "$clip" >clip_ip.y4m
  sed '1s/ It / Im /' "$clip" >clip_im.y4m
  sed '1s/ It//' "$clip" >clip_untagged.y4m
  sed '1s/ F25:1 / F30000:1001 /' "$clip" >clip_ntsc.y4m
  "$tool" "$clip" -f i420 -o clip.yuv --quiet || fail "the clip to raw I420"
  adaptive=(-f rgb24 --brightness 25 --quiet)
  order_cases=(
    "top $clip -"
    "top clip_ip.y4m -"
    "top clip_im.y4m -"
    "top clip_untagged.y4m -"
    "top clip.yuv --size=320x240"
    "top clip_ib.y4m --field-order=tff"
    "bottom clip_ib.y4m -"
    "bottom clip_ip.y4m --field-order=bff"
    "bottom $clip --field-order=bff"
    "bottom clip.yuv --size=320x240,--field-order=bff"
  )
  for rate in frame field; do
    for case in "${order_cases[@]}"; do
      read -r order input flags <<<"$case"
      [ "$flags" = - ] && flags="" || flags=${flags//,/ }
      "$tool" "$input" $flags --method adaptive --rate $rate "${adaptive[@]}" -o "order.$rate.raw" ||
        fail "$input $flags at $rate rate"
      if [ -e "$order.$rate.raw" ]; then
        same "$order.$rate.raw" "order.$rate.raw" "$input $flags at $rate rate: $order field first"
      else
        mv "order.$rate.raw" "$order.$rate.raw"
      fi
    done
    cmp -s top.$rate.raw bottom.$rate.raw && fail "the field order changes nothing at $rate rate"
  done
  size_is top.frame.raw $((8 * 320 * 240 * 3)) "adaptive at frame rate"
  size_is top.field.raw $((16 * 320 * 240 * 3)) "adaptive at field rate"
  cmp -s top.frame.raw top.field.raw && fail "field rate gives the frames of frame rate"
  "$tool" "$clip" --deinterlace --method adaptive "${adaptive[@]}" -o implied.raw || fail "--deinterlace --method adaptive"
  same top.frame.raw implied.raw "--deinterlace --method adaptive and --method adaptive"
  "$tool" "$clip" --method blend -f rgb24 --brightness 25 -o blend.raw --quiet || fail "--method blend"
  "$tool" "$clip" --deinterlace -f rgb24 --brightness 25 -o blend_default.raw --quiet || fail "--deinterlace"
  same blend.raw blend_default.raw "--method blend and --deinterlace"
  cmp -s blend.raw top.frame.raw && fail "--method adaptive gives the blend"
  # The summary names the method, the rate, the field order and what decided it.
  expect 0 "8 frames 320x240 -> rgb32 with " "$clip" -f rgb32 --deinterlace -o /dev/null
  grep -q ", blend deinterlacing, " stderr.txt || fail "the blend's summary: $(cat stderr.txt)"
  summary_cases=(
    "16|field rate, top field first (It tag)|$clip --rate field"
    "8|frame rate, bottom field first (Ib tag)|clip_ib.y4m"
    "8|frame rate, top field first (no It or Ib tag)|clip_ip.y4m"
    "8|frame rate, top field first (raw input)|clip.yuv --size 320x240"
    "8|frame rate, bottom field first (--field-order, over the It tag)|$clip --field-order bff"
    "8|frame rate, top field first (--field-order)|$clip --field-order tff"
    "3|field rate, bottom field first (Ib tag)|clip_ib.y4m --rate field --frames 3"
  )
  for case in "${summary_cases[@]}"; do
    IFS='|' read -r frames text command <<<"$case"
    expect 0 "$frames frames 320x240 -> rgb32 with " $command -f rgb32 --method adaptive -o /dev/null
    grep -qF ", adaptive deinterlacing at $text, colour " stderr.txt ||
      fail "$command: the summary lacks \"$text\": $(cat stderr.txt)"
  done
  # YUV4MPEG2 output: progressive, the frame rate doubled at field rate.
  y4m_cases=("$clip frame 8 F25:1" "$clip field 16 F50:1" "clip_ntsc.y4m field 16 F60000:1001"
             "clip_ib.y4m field 5 F50:1")
  for case in "${y4m_cases[@]}"; do
    read -r input rate frames tag <<<"$case"
    limit=()
    [ "$frames" = 5 ] && limit=(--frames 5)
    "$tool" "$input" -f iyuv --method adaptive --rate $rate "${limit[@]}" -o adaptive.y4m --quiet ||
      fail "$input to Y4M at $rate rate"
    head -1 adaptive.y4m | grep -q "^YUV4MPEG2 W320 H240 $tag Ip " ||
      fail "$input at $rate rate: Y4M header $(head -1 adaptive.y4m)"
    size_is adaptive.y4m $(($(head -1 adaptive.y4m | wc -c) + frames * (6 + frame_bytes))) \
      "$input at $rate rate: $frames frames"
  done
  # A --frames limit writes what the whole run begins with, PNGs are numbered
  # by output frame.
  "$tool" "$clip" --method adaptive --rate field "${adaptive[@]}" --frames 5 -o five.raw || fail "--frames 5 at field rate"
  head -c $((5 * 320 * 240 * 3)) top.field.raw >first_five.raw
  same first_five.raw five.raw "--frames 5 at field rate"
  mkdir -p fields_png
  "$tool" "$clip" -f yuy2 --method adaptive --rate field --frames 3 --png fields_png/f%d.png --quiet ||
    fail "--png at field rate"
  for n in 1 2 3; do [ -s fields_png/f$n.png ] || fail "--png at field rate wrote no f$n.png"; done
  [ -e fields_png/f4.png ] && fail "--frames 3 at field rate wrote f4.png"
  cmp -s fields_png/f1.png fields_png/f2.png && fail "the two fields of frame 1 give the same PNG"
  # Every format served, both rates, on the odd clip: threads and the wide
  # instruction sets change nothing.
  for format in yv12 iyuv i420 yuy2 rgb32 rgb24 rgb565 rgb555; do
    adaptive_served $format || continue
    for rate in frame field; do
      what="odd.y4m -f $format --method adaptive --rate $rate"
      for run in "1 auto" "8 auto" "auto auto" "1 sse" "1 sse2" "1 avx2"; do
        read -r threads isa <<<"$run"
        "$tool" odd.y4m -f $format --method adaptive --rate $rate --threads $threads --isa $isa \
          -o "odd.$threads.$isa.raw" --quiet || fail "$what --threads $threads --isa $isa"
      done
      case $format in
        yuy2) bytes=$((4 * 49 * 65)) ;; rgb32) bytes=$((97 * 4 * 65)) ;; rgb24) bytes=$((97 * 3 * 65)) ;;
        rgb565 | rgb555) bytes=$((97 * 2 * 65)) ;; *) bytes=$odd_frame ;;
      esac
      size_is odd.1.auto.raw $((12 * bytes * $([ $rate = field ] && echo 2 || echo 1))) "$what"
      same odd.1.auto.raw odd.8.auto.raw "$what on 8 threads"
      same odd.1.auto.raw odd.auto.auto.raw "$what on --threads auto"
      same odd.1.sse.raw odd.1.sse2.raw "$what --isa sse2 against --isa sse"
      same odd.1.sse.raw odd.1.avx2.raw "$what --isa avx2 against --isa sse"
    done
  done
else
  expect 3 "rgb32 (0xE436EB7E) with adaptive deinterlacing is not supported by this build" \
    "$clip" -f rgb32 --method adaptive -o x.raw
fi

# Out of memory or of threads, on one thread or many: the documented message
# and exit 1, never an abort. Under a limit of the address space, a 3840x2160
# clip may fit on few threads (then it converts) and must not fit on many; 65
# threads of 256 KB stacks cannot start within 20 MB. Whether 16 deinterlacing
# threads fit in 300 MB depends on how many frames the reader is ahead when
# they run, so that case may end either way (never in an abort).
if [ -z "${IDSP_SANITIZED:-}" ]; then
  uhd_frame=$((3840 * 2160 * 3 / 2))
  { echo "YUV4MPEG2 W3840 H2160"; for _ in 1 2 3 4 5 6; do printf 'FRAME\n'; head -c $uhd_frame /dev/zero; done; } >uhd.y4m
  memory_cases=(
    "may 300000 uhd.y4m -f rgb32 --threads 1"
    "may 300000 uhd.y4m -f rgb32 --threads 4"
    "may 400000 uhd.y4m -f rgb32 --threads 4"
    "must 100000 uhd.y4m -f rgb32 --threads 4"
    "may 300000 uhd.y4m -f yuy2 --deinterlace --threads 16"
    "must 20000 $clip -f rgb24 --threads 64"
    "must 20000 $clip -f i420 --png uhd%d.png --threads 64"
  )
  for case in "${memory_cases[@]}"; do
    read -r outcome limit command <<<"$case"
    rc=0
    (ulimit -s 8192; ulimit -v "$limit"; exec "$tool" $command -o limited.raw --quiet) 2>stderr.txt || rc=$?
    if [ $rc -eq 1 ]; then
      grep -qE "out of memory \(try fewer --threads\)|cannot start the threads .* \(try fewer --threads\)" stderr.txt ||
        fail "$command under ulimit -v $limit: $(cat stderr.txt)"
    elif [ $rc -ne 0 ] || [ "$outcome" = must ]; then
      expected=$([ "$outcome" = must ] && echo 1 || echo "0 or 1")
      fail "$command under ulimit -v $limit: exit $rc, expected $expected: $(cat stderr.txt)"
    fi
  done
  rm -f uhd.y4m uhd*.png limited.raw
  # 64 threads on 1080p frames fit in 1 GB of address space: small stacks,
  # and few malloc arenas (each reserved 64 MB, which made 4 GB before).
  hd_frame=$((1920 * 1080 * 3 / 2))
  for command in "-f rgb32 --method adaptive -o /dev/null" "-f rgb24 --png hd%d.png"; do
    rc=0
    { echo "YUV4MPEG2 W1920 H1080 It"; for _ in $(seq 70); do printf 'FRAME\n'; head -c $hd_frame /dev/zero; done; } |
      (ulimit -s 8192; ulimit -v 1048576; exec "$tool" - $command --threads 64 --quiet) 2>stderr.txt || rc=$?
    [ $rc -eq 0 ] || fail "1080p $command on 64 threads under ulimit -v 1048576: exit $rc: $(cat stderr.txt)"
  done
  rm -f hd*.png
fi

# Sources. Raw input of each layout (--input-format, the names --help lists)
# and Y4M C422 and C444 headers; a request the library does not take from a
# source is a usage error naming the source, the format and the mode.
source_choices=$("$tool" --help | sed -n 's/^ *--input-format \([a-z0-9|]*\)$/\1/p')
[[ $source_choices == i420\|nv12\|nv21\|i422\|i444\|yuy2\|uyvy* ]] ||
  fail "--help lists the --input-format choices \"$source_choices\""
IFS='|' read -r -a sources <<<"$source_choices"
source_list=$(sed -e 's/|/, /g' -e 's/\(.*\), /\1 or /' <<<"$source_choices")
expect 2 "--input-format takes $source_list, not \"p010\"" x.yuv --size 4x4 --input-format p010 -f i420 -o x.raw
expect 2 "--input-format is for raw input and needs --size WxH" "$clip" --input-format nv12 -f i420 -o x.raw
expect 2 "--size is for raw NV12 input" "$clip" --size 320x240 --input-format nv12 -f i420 -o x.raw
expect 2 "--interlaced-chroma does nothing with i420" x.yuv --size 4x4 --input-format nv12 -f i420 \
  --interlaced-chroma on -o x.raw
source_frame_bytes() {  # source_frame_bytes SOURCE W H: a frame as a file holds it
  local cw=$((($2 + 1) / 2)) ch=$((($3 + 1) / 2))
  case $1 in
    i420 | nv12 | nv21) echo $(($2 * $3 + 2 * cw * ch)) ;;
    i422) echo $(($2 * $3 + 2 * cw * $3)) ;;
    i444) echo $((3 * $2 * $3)) ;;
    yuy2 | uyvy) echo $((4 * cw * $3)) ;;
  esac
}
# Every request from every source: converted (NV12 and NV21 wherever I420
# is), refused as a usage error when I420 is converted there, or not
# supported by this build when I420 is not either.
for src in "${sources[@]}"; do
  head -c $((3 * $(source_frame_bytes "$src" 7 5))) /dev/urandom >"src_$src.raw"
done
for format in yv12 iyuv i420 yv12-fields lyuv l420 yuy2 rgb32 rgb24 rgb565 rgb555; do
  for mode in "" --deinterlace "--method adaptive"; do
    [ -n "$mode" ] && [[ $format =~ ^(yv12-fields|lyuv|l420)$ ]] && continue
    "$tool" src_i420.raw --size 7x5 -f $format $mode -o x.raw --quiet 2>/dev/null
    i420_status=$?
    for src in "${sources[@]:1}"; do
      what="$src to $format${mode:+ $mode}"
      rc=0
      "$tool" "src_$src.raw" --size 7x5 --input-format "$src" -f $format $mode -o "src.$src.raw" \
        --quiet 2>stderr.txt || rc=$?
      if [[ $src =~ ^nv ]] || [ "$i420_status" -ne 0 ]; then
        [ "$rc" -eq "$i420_status" ] || fail "$what: exit $rc, i420 input gives $i420_status: $(cat stderr.txt)"
      elif [ "$rc" -ne 0 ]; then
        [ "$rc" -eq 2 ] || fail "$what: exit $rc: $(cat stderr.txt)"
        grep -q "^idsp-convert: $src input cannot be converted to $format (" stderr.txt ||
          fail "$what: the refusal names no source and format: $(cat stderr.txt)"
        mode_text=$(case $mode in "") echo "without deinterlacing" ;; --deinterlace) echo ") with deinterlacing" ;;
                    *) echo "with adaptive deinterlacing" ;; esac)
        grep -qF "$mode_text" stderr.txt || fail "$what: the refusal names no mode: $(cat stderr.txt)"
        grep -q "this build converts i420, nv12, nv21" stderr.txt ||
          fail "$what: the refusal names no source it takes: $(cat stderr.txt)"
      fi
    done
  done
done
# A raw frame cut short, the summary, and odd sizes: the Y4M headers of
# 4:2:2 and 4:4:4 frames read as their raw frames are, and written as 4:2:0
# with the siting the averaging gives.
head -c $(($(source_frame_bytes yuy2 7 5) * 3 / 2)) src_yuy2.raw >cut_yuy2.raw
expect 1 "cut_yuy2.raw: frame 2: truncated: 40 of 80 bytes" cut_yuy2.raw --size 7x5 \
  --input-format yuy2 -f i420 -o x.raw
expect 0 "3 frames 7x5 -> i420 with " src_uyvy.raw --size 7x5 --input-format uyvy -f i420 -o /dev/null
grep -q "), uyvy input, " stderr.txt || fail "the summary names no source: $(cat stderr.txt)"
for case in "i422 422" "i444 444"; do
  read -r src tag <<<"$case"
  frame=$(source_frame_bytes "$src" 7 5)
  { echo "YUV4MPEG2 W7 H5 F30000:1001 It A1:1 C$tag XYSCSS=$tag XCOLORRANGE=LIMITED"
    for n in 0 1 2; do printf 'FRAME\n'; tail -c +$((n * frame + 1)) "src_$src.raw" | head -c "$frame"; done
  } >"src_$src.y4m"
  expect 0 "3 frames 7x5 -> yv12 with " "src_$src.y4m" -f yv12 -o "src_$src.yv12.y4m"
  grep -q "), $src input, " stderr.txt || fail "C$tag: the summary names no $src: $(cat stderr.txt)"
  header=$(head -1 "src_$src.yv12.y4m")
  [ "$header" = "YUV4MPEG2 W7 H5 F30000:1001 It A1:1 C420jpeg XYSCSS=420JPEG XCOLORRANGE=LIMITED" ] ||
    fail "C$tag to Y4M: header $header"
  size_is "src_$src.yv12.y4m" $((${#header} + 1 + 3 * (6 + $(source_frame_bytes i420 7 5)))) "C$tag to Y4M"
  # The Y4M It tag makes the chroma rows field-wise, as --interlaced-chroma on does for raw input.
  for format in i420 yv12-fields; do
    "$tool" "src_$src.y4m" -f $format -o "y4m.$src.$format.raw" --quiet || fail "C$tag to $format"
    "$tool" "src_$src.raw" --size 7x5 --input-format "$src" -f $format --interlaced-chroma on \
      -o "raw.$src.$format.raw" --quiet || fail "raw $src to $format"
    same "y4m.$src.$format.raw" "raw.$src.$format.raw" "C$tag and raw $src to $format"
  done
  "$tool" "src_$src.raw" --size 7x5 --input-format "$src" -f i420 -o "raw.$src.p.raw" --quiet ||
    fail "raw $src to i420, progressive"
  cmp -s "raw.$src.p.raw" "raw.$src.i420.raw" && fail "raw $src: --interlaced-chroma on changed nothing"
  "$tool" "src_$src.y4m" -f i420 --interlaced-chroma off -o "y4m.$src.p.raw" --quiet ||
    fail "C$tag to i420 with --interlaced-chroma off"
  same "raw.$src.p.raw" "y4m.$src.p.raw" "C$tag with --interlaced-chroma off, over the It tag"
done

# Planar round trips: a planar Y4M output read back gives the same frames,
# and raw I420 read with --size gives what the Y4M input gives.
"$tool" "$clip" -f yv12 -o back.y4m --quiet || fail "yv12 to Y4M"
head -1 back.y4m | grep -q "^YUV4MPEG2 W320 H240 F25:1 It " || fail "Y4M header: $(head -1 back.y4m)"
"$tool" "$clip" -f iyuv --deinterlace -o deint.y4m --quiet 2>/dev/null &&
  { head -1 deint.y4m | grep -q " Ip " || fail "deinterlaced Y4M header: $(head -1 deint.y4m)"; }
"$tool" back.y4m -f i420 -o back.raw --quiet || fail "reading the written Y4M"
same i420.raw back.raw "Y4M written and read back"
"$tool" i420.raw --size 320x240 -f i420 -o raw_again.raw --quiet || fail "raw input"
same i420.raw raw_again.raw "raw I420 input"
# At any size a planar conversion is a copy of its input, the samples the
# converters leave at odd sizes included.
for size in 1x1 2x2 7x4 8x6 5x7 97x65 1x9; do
  IFS=x read -r w h <<<"$size"
  head -c $((w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2))) /dev/urandom >copy_in.yuv
  for format in i420 iyuv; do
    "$tool" copy_in.yuv --size "$size" -f $format -o copy_out.yuv --quiet || fail "$format $size"
    same copy_in.yuv copy_out.yuv "$format at $size"
  done
  "$tool" copy_in.yuv --size "$size" -f yv12 -o copy_out.y4m --quiet || fail "yv12 $size"
  # The frame after the stream header and "FRAME\n".
  tail -c +$(($(head -1 copy_out.y4m | wc -c) + 7)) copy_out.y4m >copy_out.yuv
  same copy_in.yuv copy_out.yuv "yv12 as YUV4MPEG2 at $size"
done
printf '\x51\x5a\xf0' >red.yuv
"$tool" red.yuv --size 1x1 -f iyuv -o red_out.yuv --quiet && same red.yuv red_out.yuv "a red pixel"
"$tool" - -f i420 -o - --quiet <"$clip" >piped.raw || fail "stdin to stdout"
same i420.raw piped.raw "stdin to stdout"
expect 0 "1 frame 320x240 -> i420" "$clip" -f i420 --frames 1 -o one.raw
grep -q "play it with: ffplay .* one.raw" stderr.txt || fail "no player hint for one.raw"
expect 0 "1 frame 320x240 -> yv12" "$clip" -f yv12 --frames 1 -o one.raw
grep -q "play it with" stderr.txt && fail "a player hint for yv12, which ffplay cannot play as raw"
expect 0 "8 frames 320x240 -> i420" "$clip" -f i420 -o /dev/null
grep -q "play it with" stderr.txt && fail "a player hint for /dev/null"
expect 0 "1 frame 320x240 -> rgb24" "$clip" -f rgb24 --frames 1 --png one.png
"$tool" "$clip" -f rgb24 --flip -o flipped.raw --quiet || fail "--flip"
"$tool" "$clip" -f rgb24 -o upright.raw --quiet || fail "rgb24"
size_is flipped.raw $((8 * 320 * 240 * 3)) "--flip"
cmp -s flipped.raw upright.raw && fail "--flip changed nothing"
"$tool" "$clip" -f i420 --frames 2 -o two.raw --quiet || fail "--frames 2"
size_is two.raw $((2 * frame_bytes)) "--frames 2"
"$tool" "$clip" -f i420 --brightness 40 -o bright.raw --quiet || fail "--brightness"
cmp -s i420.raw bright.raw && fail "--brightness 40 changed nothing"

# PNGs, progress and quiet.
mkdir -p png
"$tool" "$clip" -f i420 --frames 3 --png png/frame%03d.png --quiet || fail "--png"
for n in 001 002 003; do
  [ "$(head -c 4 png/frame$n.png | od -An -tx1 | tr -d ' ')" = 89504e47 ] || fail "png/frame$n.png is no PNG"
done
[ -e png/frame004.png ] && fail "--frames 3 wrote a fourth PNG"
"$tool" "$clip" -f i420 -o /dev/null --progress 2>progress.txt || fail "--progress"
grep -q "8/8 frames" progress.txt || fail "--progress shows no count: $(cat progress.txt)"
"$tool" "$clip" -f i420 -o /dev/null --quiet 2>quiet.txt || fail "--quiet"
[ -s quiet.txt ] && fail "--quiet printed: $(cat quiet.txt)"

# Colour models. A YUV4MPEG2 XCOLORRANGE tag picks the range and the height the
# matrix (BT.601 below 720 lines, BT.709 from 720); --range alone keeps the
# matrix of the height, --colour alone the tag's range or else limited;
# untagged and raw input take the library's own model. The RGB bytes are those
# of the library's converter made for the model, and the summary names it.
colour_number() {  # the IDSP_COLOUR_* value of a model
  case $1 in
    default) echo 0 ;; bt601-limited) echo 1 ;; bt601-full) echo 2 ;; bt709-limited) echo 3 ;;
    bt709-full) echo 4 ;; bt2020-limited) echo 5 ;; bt2020-full) echo 6 ;;
  esac
}
colour_cases=(
  "y4m 64x48 - - default"
  "y4m 64x48 XCOLORRANGE=LIMITED - bt601-limited"
  "y4m 64x48 XCOLORRANGE=FULL - bt601-full"
  "y4m 33x17 XCOLORRANGE=LIMITED - bt601-limited"
  "y4m 16x719 XCOLORRANGE=LIMITED - bt601-limited"
  "y4m 16x720 XCOLORRANGE=LIMITED - bt709-limited"
  "y4m 16x720 XCOLORRANGE=FULL - bt709-full"
  "y4m 64x48 XCOLORRANGE=UNKNOWN - default"
  "y4m 64x48 XYSCSS=420JPEG,XCOLORRANGE=FULL,Xcomment - bt601-full"
  "y4m 64x48 - --range=limited bt601-limited"
  "y4m 16x720 XCOLORRANGE=LIMITED --range=full bt709-full"
  "y4m 64x48 - --colour=bt709 bt709-limited"
  "y4m 64x48 XCOLORRANGE=FULL --colour=bt2020 bt2020-full"
  "y4m 64x48 XCOLORRANGE=LIMITED --colour=bt709,--range=full bt709-full"
  "y4m 16x720 XCOLORRANGE=FULL --colour=default default"
  "raw 64x48 - - default"
  "raw 64x48 - --range=full bt601-full"
  "raw 16x720 - --colour=bt2020 bt2020-limited"
)
for case in "${colour_cases[@]}"; do
  read -r kind size tags flags model <<<"$case"
  IFS=x read -r w h <<<"$size"
  [ "$tags" = - ] && tags="" || tags=" ${tags//,/ }"
  [ "$flags" = - ] && flags="" || flags=${flags//,/ }
  head -c $((w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2))) /dev/urandom >colour_in.yuv
  input=(colour_in.yuv --size "$size")
  if [ "$kind" = y4m ]; then
    { echo "YUV4MPEG2 W$w H$h F25:1 Ip$tags"; printf 'FRAME\n'; cat colour_in.yuv; } >colour_in.y4m
    input=(colour_in.y4m)
  fi
  for format in rgb32:0xE436EB7E rgb565:0xE436EB7B; do
    IFS=: read -r name code <<<"$format"
    what="$kind $size$tags ${flags:-(no flags)} -f $name"
    expect 0 "-> $name with" "${input[@]}" -f "$name" $flags -o colour_tool.raw
    grep -qF "colour $model (" stderr.txt || fail "$what: not $model: $(cat stderr.txt)"
    "$direct" colour_in.yuv "$w" "$h" "$code" 0 0 0 colour_direct.raw "$(colour_number "$model")" ||
      fail "$what through the library"
    same colour_tool.raw colour_direct.raw "$what: the tool and the library's $model converter"
  done
done
# Y4M output keeps the input's X tags, all of them, in their order; previews of
# YUV output convert in the model, which the summary names.
x_tags="XYSCSS=420JPEG XCOLORRANGE=LIMITED Xcomment=made-here"
sed "1s/\$/ $x_tags/" "$clip" >tagged.y4m
for format in iyuv yv12-fields; do
  "$tool" tagged.y4m -f $format -o tagged_out.y4m --quiet || fail "tagged clip to $format Y4M"
  head -1 tagged_out.y4m | grep -q " C420jpeg $x_tags\$" ||
    fail "$format Y4M output lost X tags: $(head -1 tagged_out.y4m)"
done
expect 0 "previews in bt601-limited (240 lines, XCOLORRANGE=LIMITED)" tagged.y4m -f yuy2 \
  --frames 1 --png tagged_preview.png
expect 0 "previews in default (no XCOLORRANGE tag)" "$clip" -f yuy2 --frames 1 --png plain_preview.png
cmp -s tagged_preview.png plain_preview.png && fail "a limited-range preview equals the default one"
expect 0 "previews in bt709-full (--colour bt709, --range full)" tagged.y4m -f i420 --frames 1 \
  --png full_preview.png --colour bt709 --range full
cmp -s tagged_preview.png full_preview.png && fail "a BT.709 full-range preview equals a BT.601 limited one"
expect 0 "8 frames 320x240 -> i420 with CIyuv" tagged.y4m -f i420 -o /dev/null
grep -q "colour\|previews" stderr.txt && fail "the summary of YUV output names a model: $(cat stderr.txt)"

# The model the tool picks for a stream without options (see above).
stream_model() {  # stream_model Y4M HEIGHT
  local range matrix=bt601
  range=$(head -1 "$1" | tr ' ' '\n' | sed -n 's/^XCOLORRANGE=\(LIMITED\|FULL\)$/\1/p' | tail -1)
  [ -z "$range" ] && { echo 0; return; }
  [ "$2" -ge 720 ] && matrix=bt709
  colour_number "$matrix-$(tr 'A-Z' 'a-z' <<<"$range")"
}

# Streams made by FFmpeg: planar output is the stream itself, planar Y4M
# output reads back in FFmpeg, and every output equals the library's own
# output for the same frames in the model of the stream's tags (planar at the
# even size only).
if command -v ffmpeg >/dev/null; then
  ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
  ff -f lavfi -i testsrc2=size=176x144:rate=25 -frames:v 5 -pix_fmt yuv420p -vf setfield=tff ff.y4m
  ff -f lavfi -i testsrc2=size=128x96:rate=25 -frames:v 4 -vf scale=97:61 -pix_fmt yuv420p ff_odd.y4m
  head -1 ff.y4m | grep -q " It " || fail "FFmpeg made no interlaced stream: $(head -1 ff.y4m)"
  for stream in ff ff_odd; do
    ff -i $stream.y4m -f rawvideo -pix_fmt yuv420p $stream.yuv
  done
  "$tool" ff.y4m -f i420 -o ff_i420.raw --quiet || fail "FFmpeg stream to i420"
  same ff.yuv ff_i420.raw "i420 output of an FFmpeg stream"
  "$tool" - -f yv12 -o - --y4m --quiet <ff.y4m >ff_yv12.y4m || fail "FFmpeg stream piped to yv12 Y4M"
  ff -i ff_yv12.y4m -f rawvideo -pix_fmt yuv420p ff_yv12_back.yuv
  same ff.yuv ff_yv12_back.yuv "yv12 Y4M output read by FFmpeg"
  code_of() {
    case $1 in
      yv12) echo 0x32315659 ;; iyuv) echo 0x56555949 ;; i420) echo 0x30323449 ;;
      yv12-fields) echo 0x3231565C ;; lyuv) echo 0x5655594C ;; l420) echo 0x3032344C ;;
      yuy2) echo 0x32595559 ;; *) awk -v f="$1" '$1 == f {print $2}' info.txt ;;
    esac
  }
  for entry in "${served[@]}"; do
    read -r format deinterlace <<<"$entry"
    mode=$([ -n "$deinterlace" ] && echo 2 || echo 0)
    code=$(code_of "$format")
    streams="ff:176:144 ff_odd:97:61"
    # (At odd widths the tool completes YUY2's last pixel pair, which the
    # library leaves half written: tool_frame_test checks that.)
    case $format in rgb*) ;; *) streams="ff:176:144" ;; esac
    for stream in $streams; do
      IFS=: read -r name w h <<<"$stream"
      for case in "0 on" "40 off" "-60 on"; do
        read -r offset chroma <<<"$case"
        interlaced=$([ "$chroma" = on ] && echo 1 || echo 0)
        tag="$name.$format$deinterlace.$offset.$chroma"
        # Only YUY2 and RGB output without deinterlacing take the option
        # (the others read no chroma flag, so any given to the library is the same).
        chroma_option=()
        [[ -z $deinterlace && $format =~ ^(yuy2|rgb.*)$ ]] && chroma_option=(--interlaced-chroma "$chroma")
        "$tool" $name.y4m -f "$format" $deinterlace --brightness="$offset" \
          "${chroma_option[@]}" -o "$tag.tool" --quiet || fail "$tag through the tool"
        "$direct" $name.yuv "$w" "$h" "$code" $mode "$offset" $interlaced "$tag.direct" \
          "$(stream_model $name.y4m "$h")" ||
          fail "$tag through the library"
        same "$tag.tool" "$tag.direct" "$tag: the tool and the library"
      done
    done
  done
  # Sources from FFmpeg (its rawvideo lines are ours: NV12 chroma lines of
  # whole U V pairs, YUY2 and UYVY lines of whole pixel pairs). NV12 and
  # NV21 give I420's bytes through the tool in every mode, with the
  # neighbours of adaptive deinterlacing and on several threads; the 4:2:2
  # layouts give the bytes of each other and of FFmpeg's C422 stream.
  for stream in ff:176:144 ff_odd:97:61; do
    IFS=: read -r name w h <<<"$stream"
    for pix in nv12 nv21; do
      ff -f rawvideo -pixel_format yuv420p -video_size "${w}x$h" -i $name.yuv -f rawvideo \
        -pix_fmt $pix $name.$pix
    done
    adaptive_formats=()
    for format in yv12 iyuv yuy2 rgb32 rgb565; do
      "$tool" $name.yuv --size "${w}x$h" -f $format --method adaptive -o /dev/null --quiet 2>/dev/null &&
        adaptive_formats+=("$format --method adaptive")
    done
    for entry in "${served[@]}" "${adaptive_formats[@]}"; do
      read -r format mode <<<"$entry"
      "$tool" $name.yuv --size "${w}x$h" -f "$format" $mode --brightness 30 -o "$name.i420.out" \
        --quiet || fail "$name i420 to $format $mode"
      for pix in nv12 nv21; do
        "$tool" $name.$pix --size "${w}x$h" --input-format $pix -f "$format" $mode --brightness 30 \
          --threads 3 -o "$name.$pix.out" --quiet || fail "$name $pix to $format $mode"
        same "$name.i420.out" "$name.$pix.out" "$name $pix and i420 to $format $mode"
      done
    done
    # The packed 4:2:2 frames repack the planar ones (from 4:2:0, FFmpeg's
    # chroma of packed and planar 4:2:2 differ). At an odd width FFmpeg
    # leaves the last pixel pair of a packed line zero, so only even widths
    # compare (tool_sources_test reads odd ones against the library).
    for pix in yuv422p:i422 yuv444p:i444; do
      IFS=: read -r ffname src <<<"$pix"
      ff -i $name.y4m -f rawvideo -pix_fmt $ffname $name.$src
    done
    for pix in yuyv422:yuy2 uyvy422:uyvy; do
      IFS=: read -r ffname src <<<"$pix"
      ff -f rawvideo -pixel_format yuv422p -video_size "${w}x$h" -i $name.i422 -f rawvideo \
        -pix_fmt $ffname $name.$src
    done
    for wide in yuv422p:422 yuv444p:444; do
      IFS=: read -r ffname tag <<<"$wide"
      ff -i $name.y4m -pix_fmt $ffname -f yuv4mpegpipe $name.$tag.y4m
      head -1 $name.$tag.y4m | grep -q " C$tag " || fail "FFmpeg wrote no C$tag: $(head -1 $name.$tag.y4m)"
    done
    interlaced=(--interlaced-chroma "$(head -1 $name.y4m | grep -q ' It ' && echo on || echo off)")
    for format in i420 yv12 l420; do
      "$tool" $name.i422 --size "${w}x$h" --input-format i422 -f $format "${interlaced[@]}" \
        -o "$name.i422.out" --quiet || fail "$name i422 to $format"
      packed=(yuy2 uyvy)
      [ $((w % 2)) -eq 1 ] && packed=()
      for src in "${packed[@]}"; do
        "$tool" $name.$src --size "${w}x$h" --input-format $src -f $format "${interlaced[@]}" \
          -o "$name.$src.out" --threads 2 --quiet || fail "$name $src to $format"
        same "$name.i422.out" "$name.$src.out" "$name $src and i422 to $format"
      done
      "$tool" $name.422.y4m -f $format -o "$name.c422.out" --quiet || fail "$name C422 to $format"
      same "$name.i422.out" "$name.c422.out" "$name C422 and raw i422 to $format"
      "$tool" $name.i444 --size "${w}x$h" --input-format i444 -f $format "${interlaced[@]}" \
        -o "$name.i444.out" --quiet || fail "$name i444 to $format"
      "$tool" $name.444.y4m -f $format -o "$name.c444.out" --quiet || fail "$name C444 to $format"
      same "$name.i444.out" "$name.c444.out" "$name C444 and raw i444 to $format"
    done
    # 4:2:0 Y4M from a C422 stream: FFmpeg reads it back as the tool's frames.
    for tag in 422 444; do
      "$tool" $name.$tag.y4m -f iyuv -o $name.$tag.iyuv.y4m --quiet || fail "$name C$tag to Y4M"
      head -1 $name.$tag.iyuv.y4m | grep -q " C420jpeg XYSCSS=420JPEG" ||
        fail "$name C$tag to Y4M: header $(head -1 $name.$tag.iyuv.y4m)"
      "$tool" $name.$tag.y4m -f i420 -o $name.$tag.i420.raw --quiet || fail "$name C$tag to i420"
      ff -i $name.$tag.iyuv.y4m -f rawvideo -pix_fmt yuv420p $name.$tag.back.yuv
      same $name.$tag.i420.raw $name.$tag.back.yuv "$name C$tag to Y4M read by FFmpeg"
    done
  done
else
  echo "ffmpeg not installed: skipping the FFmpeg stream checks"
fi

if [ "$failures" -ne 0 ]; then
  echo "cli_test: $failures checks failed"
  exit 1
fi
echo "cli_test: all checks passed (${#served[@]} format and mode pairs served by this build)"
