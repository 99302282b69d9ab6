# Shared by the scripts: the Debian packages the build needs, installed when
# missing (through sudo when not root).

TEP_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libglib2.0-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev wx-common libgtk-3-dev libcanberra-dev libfontconfig-dev
  xvfb xauth fonts-dejavu-core poppler-utils
)

tep_missing_packages() {
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      echo "$package"
    fi
  done
}

tep_ensure_packages() {
  local missing
  mapfile -t missing < <(tep_missing_packages "$@")
  ((${#missing[@]} == 0)) && return 0
  echo "Installing ${missing[*]}"
  local sudo=()
  if ((EUID != 0)); then
    command -v sudo >/dev/null || { echo "Please install as root: ${missing[*]}" >&2; return 1; }
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

tep_jobs() { nproc 2>/dev/null || echo 4; }
