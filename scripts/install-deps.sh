#!/usr/bin/env bash
# Installs what building, running and testing Kumomado needs on Debian 12.
# Runs apt-get as root, through sudo when not root. Quiet when all is there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libxcb1-dev libfontconfig-dev
  # A compositing manager coming and going, and the input shape of a window
  # the desktop shows through.
  libxcb-xfixes0-dev libxcb-shape0-dev
  # iCalendar import and export.
  libical-dev
  # The CalDAV engine's sync-state store.
  libsqlite3-dev
  # The sync password in the desktop's keyring (Secret Service or KWallet).
  qtkeychain-qt6-dev
  fonts-noto-cjk
  # The toolkit's own texts (message-box buttons, dialogs) in Japanese.
  qt6-translations-l10n
  # The menu icon's PNG sizes, rendered from the SVG when building.
  librsvg2-bin
)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth xkb-data x11-xkb-utils xdotool openbox trayer x11-utils)
  # A private session bus and the accessibility bus, read by a system test.
  packages+=(dbus-daemon at-spi2-core)
  # The fuzz tests and the sanitizer build: clang with libFuzzer and the sanitizers.
  packages+=(clang libclang-rt-14-dev)
  # The sanitizer build builds its targets side by side with Ninja.
  packages+=(ninja-build)
  # The independent RRULE expansion that checks the exported rules.
  packages+=(python3-dateutil)
  # The calendar under real compositors: an X11 compositing manager, and a
  # Wayland compositor (headless, with its screenshooter) running X11
  # programs through Xwayland.
  packages+=(picom weston xwayland)
  # Font families that two foundries make, which the font list shows once.
  packages+=(fonts-urw-base35)
  # The formatting check: every C++ file as clang-format writes it.
  packages+=(clang-format)
  # The Debian package: built by CPack with its dependencies computed by
  # dpkg-shlibdeps, its metainfo, desktop entry and manual pages validated.
  packages+=(dpkg-dev appstream desktop-file-utils man-db)
  # Independent readers of the export: calcurse imports it, and
  # recurring-ical-events (over python3-icalendar) expands its rules.
  packages+=(calcurse python3-icalendar python3-recurring-ical-events)
  # The CalDAV engine's tests: two independent servers started on localhost
  # with temporary storage, and an independent client for the other device.
  packages+=(radicale xandikos python3-caldav)
  # The keyring's real path: a Secret Service (gnome-keyring-daemon) that the
  # keyring test starts in a private session bus, and the self-signed
  # certificate the HTTPS test makes for its server.
  packages+=(gnome-keyring openssl)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
