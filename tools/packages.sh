# Sourced by the build scripts: installs the Debian packages named that are missing, with
# apt-get as root or through sudo otherwise, and stops with a clear message when it cannot.
# With PACKAGES_LOG naming a file, apt-get's own output goes there, and its last lines are
# shown when the installation fails.
install_missing_packages() {
  local missing=() p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  ((${#missing[@]})) || return 0
  echo "Installing the Debian packages that are missing: ${missing[*]}"
  local apt
  if [ "$(id -u)" = 0 ]; then
    apt=(apt-get)
  elif command -v sudo >/dev/null 2>&1; then
    apt=(sudo apt-get)
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install ${missing[*]}), then run this again." >&2
    exit 1
  fi
  if ! { packages_logged "${apt[@]}" update -qq &&
         DEBIAN_FRONTEND=noninteractive packages_logged "${apt[@]}" install -y -qq "${missing[@]}"; }; then
    [ -z "${PACKAGES_LOG:-}" ] || tail -n 20 "$PACKAGES_LOG" >&2
    echo "Could not install: ${missing[*]}. Install them by hand, then run this again." >&2
    exit 1
  fi
}

# A command whose output goes to PACKAGES_LOG when that is set.
packages_logged() {
  if [ -n "${PACKAGES_LOG:-}" ]; then "$@" >>"$PACKAGES_LOG" 2>&1; else "$@"; fi
}
