# SPDX-License-Identifier: MIT
# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail

PELMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Build jobs: every core unless PELMORA_JOBS says otherwise.
PELMORA_JOBS=${PELMORA_JOBS:-$(nproc)}
# Worktrees and clones of the tree share one compiler cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PELMORA_ROOT}
PELMORA_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins libgl1-mesa-dev
  libhidapi-dev libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev
  libasio-dev python3-pyvisa python3-pyvisa-py
  fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth imagemagick
  ccache
  desktop-file-utils appstream bash-completion groff-base
)

pelmora_install_missing() {
  local missing=()
  for p in "${PELMORA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# pelmora_build DIR [cmake options...]
pelmora_build() {
  pelmora_build_target "$1" all "${@:2}"
}

# Configures the build in $1 with the options after $2 and builds target $2.
pelmora_build_target() {
  local dir=$1 target=$2
  shift 2
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$PELMORA_ROOT" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" --parallel "$PELMORA_JOBS" --target "$target"
}
