#!/usr/bin/env bash
# Installs every Debian 12 package that building, running and testing imagesaver needs.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  # build tools and test frameworks
  build-essential cmake ninja-build pkg-config git clang-format
  # fuzz targets: clang with libFuzzer and its sanitizer runtimes
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # user interface, pictures
  qt6-base-dev libqt6opengl6-dev libgl-dev
  libjpeg62-turbo-dev libgif-dev libjpeg-turbo-progs libexif-dev
  # regions of the raster layer
  libpixman-1-dev
  # X11 services of the platform layer
  libx11-dev
  # music: MP3 decoder and output, other sound files
  libmpg123-dev libout123-0
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # end-to-end tests and the demo on a machine without a display; the host screensaver daemon
  xvfb xauth xdotool x11-utils x11-apps x11-xserver-utils imagemagick fonts-dejavu-core xscreensaver
  # the Debian package: dependencies of the programs (dpkg-shlibdeps)
  dpkg-dev file
  # test fixtures: MP3 files and a reference decoder
  lame mpg123 sox
  # benchmarks only (bench/compare_xfade.sh): FFmpeg's transitions measured beside ours
  ffmpeg
)

export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}"
