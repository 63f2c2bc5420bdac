# Shared by scripts/run, scripts/test and scripts/bench: install what is
# missing from Debian's packages, and build.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages the program needs to build and run (libxcb1-dev: the window asks
# the X server and the window manager directly for what Qt does not give).
# Installed without their Recommends: what a Recommends would bring that the
# build or the tests use is named here.
build_packages=(cmake make g++ pkg-config qt6-base-dev libxcb1-dev libgtest-dev)
# What the tests add: a real X server, a window manager on a session bus of
# its own (dbus-run-session, in dbus-daemon), input and window properties;
# ImageMagick for the benchmarks' peer; Google Benchmark and the X headers
# of the benchmarks' start-up probe (X11, DAMAGE, XFIXES), so that every
# build compiles the benchmarks too and the tests test the probe.
# metacity's settings library needs a package that provides a session bus:
# dbus-x11 is the light one (without it apt picks dbus-user-session, which
# brings systemd).
test_packages=(xvfb metacity dbus-daemon dbus-x11 xdotool x11-utils imagemagick libbenchmark-dev libx11-dev
  libxdamage-dev libxfixes-dev)

# need PACKAGE...: installs those that are not installed yet, through sudo
# when not root; does nothing when all are there. Without root or sudo it
# says what to install by hand and ends the script.
need() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  local install=(apt-get install -y -qq --no-install-recommends "${missing[@]}")
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "scripts/$(basename "$0"): missing Debian packages and no root or sudo to install them; as root, run: apt-get install --no-install-recommends ${missing[*]}" >&2
      exit 1
    fi
    # sudo resets the environment: the variable goes through env.
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" >/dev/null
}

# build DIR [CMAKE OPTIONS...]: configures and builds into DIR.
build() {
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}
