# Shared by scripts/run, scripts/test and scripts/bench: install what is
# missing from Debian's packages, and build.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages the program needs to build and run.
build_packages=(cmake make g++ pkg-config qt6-base-dev qt6-qpa-plugins libxcb1-dev libgtest-dev libgmock-dev)
# What the tests add: a real X server, a window manager, input and window
# properties; ImageMagick for the benchmarks' peer; Google Benchmark, so that
# every build compiles the benchmarks too.
test_packages=(xvfb xauth metacity dbus-x11 xdotool x11-utils imagemagick libbenchmark-dev)

# need PACKAGE...: installs those that are not installed yet, through sudo
# when not root; does nothing when all are there.
need() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# build DIR [CMAKE OPTIONS...]: configures and builds into DIR.
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
