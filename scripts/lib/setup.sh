# Shared by the scripts: installs the Debian packages the build needs, when
# they are missing and we are root.

apt_updated=0
apt_install() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
      missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages (install them as root): ${missing[*]}" >&2
    return 1
  fi
  if [ $apt_updated -eq 0 ]; then
    apt-get update -qq
    apt_updated=1
  fi
  echo "installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_build_dependencies() {
  apt_install cmake ninja-build g++ googletest libyuv-dev libpng-dev pkg-config
  install_windows_dependencies
}

# The GStreamer plugin: GStreamer's core and video development files (the
# check library comes with the core), and for its tests gst-launch-1.0 and the
# base plugins (videotestsrc, tee, queue, filesink).
install_gstreamer_dependencies() {
  apt_install libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-tools \
    gstreamer1.0-plugins-base
}

# The command-line tool's test converts streams FFmpeg writes, and
# scripts/quality compares with FFmpeg's deinterlacers.
install_ffmpeg() {
  apt_install ffmpeg
}

# The Windows cross build and Wine's 32-bit half.
install_windows_dependencies() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    if [ "$(id -u)" -eq 0 ]; then
      dpkg --add-architecture i386
      apt_updated=0
    fi
  fi
  apt_install g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386
}

# What scripts/bench needs: a native build with Google Benchmark and the
# libraries it compares with (zimg for the colour models only).
install_benchmark_dependencies() {
  apt_install cmake ninja-build g++ pkg-config python3 libbenchmark-dev libyuv-dev \
    libswscale-dev libavutil-dev libzimg-dev
}

# The benchmark's GStreamer section compares with videoconvert (base plugins)
# and deinterlace (good plugins).
install_gstreamer_bench_dependencies() {
  install_gstreamer_dependencies && apt_install gstreamer1.0-plugins-good
}

# The fuzz run needs clang with libFuzzer; without it (and not root) it is skipped.
install_fuzz_dependencies() {
  apt_install clang libclang-rt-dev || true
}

# scripts/bench --plot draws its chart with matplotlib.
install_plot_dependencies() {
  apt_install python3-matplotlib
}
