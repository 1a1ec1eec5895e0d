#!/usr/bin/env bash
# The licences of everything that travels with the Windows build, for the
# zip and the installer, and the source of its LGPL libraries:
#
#   OUT/LICENSE.txt        ZUB's own licence
#   OUT/licences/          per library its copyright and licence as Debian
#                          states them (<library>.txt), every licence text
#                          those name (GPL-2.txt, LGPL-2.1.txt, ...) from the
#                          build machine's common licences, and README.txt:
#                          which library is under which licence and where
#                          its source is
#   SOURCES_ZIP            the Debian source packages of the LGPL libraries,
#                          as the library build fetched them, with the
#                          recipes they were built with
#
# Every text file gets CRLF line ends, for Notepad.
#
# usage: licences.sh PREFIX OUT SOURCES_ZIP
#   PREFIX is the library cache's prefix (scripts/windows/build-libs.sh),
#   whose versions.txt and share/copyright/ it reads; the source packages
#   are in the sources/ folder beside it.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
prefix=$1
out=$2
sources_zip=$3
sources="$(dirname "$prefix")/sources"
common=/usr/share/common-licenses

die() { echo "licences: $*" >&2; exit 1; }

# What each library is under, in a few words; its <library>.txt has the
# details. A library missing here stops the build: its licence must be
# stated before it travels.
summary_of() {
  case "$1" in
    zlib) echo "the zlib licence" ;;
    libjpeg-turbo) echo "the IJG licence, the modified BSD licence and the zlib licence" ;;
    freetype) echo "the FreeType licence (FTL), or the GNU GPL 2 at your choice" ;;
    sdl2) echo "the zlib licence; a few files under other free licences, some under the GNU LGPL 2.1 or later" ;;
    libxmp) echo "the GNU LGPL 2.1 or later" ;;
    nlohmann-json) echo "the MIT licence (compiled into zubpack.exe)" ;;
    pugixml) echo "the MIT licence (compiled into zubpack.exe)" ;;
    libpng) echo "the libpng licence" ;;
    libzip) echo "the 3-clause BSD licence" ;;
    sdl2-mixer) echo "the zlib licence; a few files under the GNU LGPL 2.1 or later" ;;
    sdl2-ttf) echo "the zlib licence" ;;
    gcc-runtime) echo "the GNU GPL 3 with the GCC Runtime Library Exception (compiled into every program)" ;;
    mingw-w64-runtime) echo "the Zope Public License 2.1 and public domain, some files under BSD licences (compiled into every program)" ;;
    *) return 1 ;;
  esac
}

# The libraries whose terms ask for their source to travel with them.
is_lgpl() { case "$1" in libxmp | sdl2 | sdl2-mixer) return 0 ;; *) return 1 ;; esac; }

# Text with CRLF line ends.
crlf() { sed -e 's/\r*$/\r/' "$@"; }

[ -f "$prefix/versions.txt" ] || die "no versions.txt in $prefix: build the libraries first"
rm -rf "$out/licences"
mkdir -p "$out/licences"
crlf "$root/LICENSE" >"$out/LICENSE.txt"

# name, Debian source package, version, copyright file: the libraries that
# travel (GoogleTest builds only the tests), then the toolchain's runtime.
travellers() {
  local name package version
  while read -r name _; do
    [ "$name" = googletest ] && continue
    read -r _ package version < <(grep "^$name " "$prefix/versions.txt") ||
      die "versions.txt has no line for $name"
    echo "$name $package $version $prefix/share/copyright/$name.txt"
  done < <(grep -v -e '^#' -e '^[[:space:]]*$' "$here/libraries.txt")
  local doc
  for doc in gcc-runtime:gcc-mingw-w64-x86-64-posix-runtime mingw-w64-runtime:mingw-w64-x86-64-dev; do
    read -r package version < <(dpkg-query -W -f='${source:Package} ${source:Version}\n' "${doc#*:}") ||
      die "${doc#*:} is not installed"
    echo "${doc%%:*} $package $version /usr/share/doc/${doc#*:}/copyright"
  done
}

# The common licences a copyright file names, by path or by a short name
# such as "GPL-2+" or "LGPL-2.1+ and zlib/libpng"; each as the name of the
# file it is (GPL leads to GPL-3).
named_licences() {
  {
    grep -o "$common/[A-Za-z0-9.+-]*[A-Za-z0-9]" "$1" | sed "s|^$common/||"
    sed -n 's/^License:[[:space:]]*//p' "$1" | tr ' ,()' '\n\n\n\n' | sed 's/+$//'
  } | sort -u | while read -r licence; do
    if [ -n "$licence" ] && [ -f "$common/$licence" ]; then basename "$(readlink -f "$common/$licence")"; fi
  done | sort -u
}

readme="$out/licences/README.txt.part"
source_dir=$(mktemp -d)
trap 'rm -rf "$source_dir"' EXIT
sources_name=$(basename "$sources_zip" .zip)
mkdir -p "$source_dir/$sources_name"
{
  cat <<EOF
The licences of ZUB for Windows
===============================

ZUB's own code, its stock content and the pictures, samples and music it
draws are under the MIT licence: LICENSE.txt beside the programs.

The programs use the libraries below. Their DLLs travel beside the
programs; pugixml and nlohmann-json are compiled into zubpack.exe, and
the runtime of the GCC compiler and of mingw-w64 into every program. Each
library's copyright and licence, as Debian states them, is in this folder
as <library>.txt, with the full text of every licence they name (for
example GPL-2.txt, LGPL-2.1.txt). Every library was built from Debian's
source package of the version given (on Debian: apt-get source
PACKAGE=VERSION); for those under the GNU LGPL, that source is also in
$sources_name.zip, handed out beside the zip and the installer.

EOF
} >"$readme"

while read -r name package version copyright; do
  summary=$(summary_of "$name") || die "no licence stated for $name: add it to summary_of in $0"
  [ -f "$copyright" ] || die "no copyright file for $name: $copyright"
  licences=$(named_licences "$copyright")
  # The paths of this machine become the files beside it.
  perl -pe 's{'"$common"'/([A-Za-z0-9.+-]*[A-Za-z0-9])}{my $f = "$1"; my $t = -e "'"$common"'/$f" ? readlink("'"$common"'/$f") // $f : $f; $t =~ s{.*/}{}; "$t.txt (in this folder)"}ge' \
    "$copyright" | crlf >"$out/licences/$name.txt"
  terms="$name.txt"
  for licence in $licences; do
    crlf "$common/$licence" >"$out/licences/$licence.txt"
    terms+=", $licence.txt"
  done
  where="Debian source package $package, version $version"
  if is_lgpl "$name"; then
    [ -d "$sources/$name" ] || die "the source of $name is not in $sources: it must travel with the build"
    mkdir -p "$source_dir/$sources_name/${package}_$version"
    find "$sources/$name" -maxdepth 1 -type f \( -name '*.dsc' -o -name '*.tar.*' \) ! -name '*.asc' \
      -exec cp {} "$source_dir/$sources_name/${package}_$version/" \;
    ls "$source_dir/$sources_name/${package}_$version/"*.dsc >/dev/null 2>&1 ||
      die "no source package of $name in $sources/$name"
    where+="; in $sources_name.zip"
  fi
  {
    echo "$name"
    echo "  licence:  $summary"
    echo "  terms:    $terms"
    echo "  source:   $where"
    echo
  } >>"$readme"
done < <(travellers)
crlf "$readme" >"$out/licences/README.txt"
rm -f "$readme"

# The source zip: the packages, how they were built, and a word on both.
cp "$here/build-libs.sh" "$here/libraries.txt" "$source_dir/$sources_name/"
crlf >"$source_dir/$sources_name/README.txt" <<EOF
The source of the LGPL libraries of ZUB for Windows
===================================================

Each folder holds one of Debian's source packages, as the Windows build
of ZUB fetched and built it: unpack it with "dpkg-source -x NAME.dsc".
build-libs.sh and libraries.txt are the recipes it was built with (a
cross-build with mingw-w64 on Debian 12); the libraries' licences are in
the licences folder of the game.
EOF
rm -f "$sources_zip"
mkdir -p "$(dirname "$sources_zip")"
(cd "$source_dir" && cmake -E tar cf "$sources_zip" --format=zip "$sources_name")
