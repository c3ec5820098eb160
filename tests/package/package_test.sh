#!/bin/bash
# The Debian package as a user gets it: CPack builds it into a scratch folder, dpkg-deb unpacks it
# into a scratch root (nothing is installed on this machine), and the name, the dependencies, the
# file list and the installed programs are checked.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION RENDERER (the build tree's quorvel-render).
# Exits 77 (skipped) when the Debian packaging tools are missing.
set -u
build=$1 source=$2 version=$3 renderer=$4
work=$build/package-test
root=$work/root

for tool in cpack dpkg dpkg-deb dpkg-shlibdeps; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed; the package test needs dpkg-dev"
        exit 77
    fi
done
fail() {
    echo "FAILED: $*"
    exit 1
}

rm -rf "$work"
mkdir -p "$root"
cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
deb=$work/quorvel_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || fail "no $deb; cpack made: $(ls "$work"/*.deb 2>/dev/null)"

# The libraries as dpkg-shlibdeps found them, and the fonts the drawing is measured against.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libstdc++6 libfreetype6 libfontconfig1 zlib1g libuchardet0 libqt6core6 \
    libqt6gui6 libqt6widgets6 libqt6printsupport6 fonts-liberation2; do
    [[ ", $depends," == *", $package "[\(,]* || ", $depends," == *", $package,"* ]] ||
        fail "Depends lacks $package: $depends"
done
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version: $(dpkg-deb -f "$deb" Version)"

expected=$work/expected.txt
{
    printf '%s\n' /usr/bin/quorvel /usr/bin/quorvel-render \
        /usr/share/applications/quorvel.desktop \
        /usr/share/metainfo/org.bramvold.Quorvel.metainfo.xml \
        /usr/share/man/man1/quorvel.1.gz /usr/share/man/man1/quorvel-render.1.gz
    for size in 16 32 48 256; do
        echo "/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png"
    done
    (cd "$source/examples" && find . -type f | sed 's|^\./|/usr/share/doc/quorvel/examples/|')
    (cd "$build/guide" && find . -type f | sed 's|^\./|/usr/share/doc/quorvel/html/|')
} | sort >"$expected"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./|/|' | sort >"$work/files.txt"
diff -u "$expected" "$work/files.txt" || fail "the package's files differ from the list"

dpkg-deb -x "$deb" "$root"
[[ $(dpkg-deb -c "$deb" | awk '$6 == "./usr/bin/quorvel-render" { print $1 }') == -rwxr-xr-x ]] ||
    fail "quorvel-render is not installed executable"

# The installed programs answer --version without a display.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/quorvel-render" --version) ||
    fail "installed quorvel-render --version exited $?"
[[ $out == "quorvel-render $version" ]] || fail "installed quorvel-render --version: $out"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/quorvel" --version) ||
    fail "installed quorvel --version exited $?"
[[ $out == "quorvel $version" ]] || fail "installed quorvel --version: $out"

# The installed (stripped) renderer draws a bundled example exactly as the build's renderer does.
example=$root/usr/share/doc/quorvel/examples/engine-bench.csv
"$root/usr/bin/quorvel-render" "$example" --size 640x480 -o "$work/installed.png" ||
    fail "the installed renderer did not draw $example"
"$renderer" "$example" --size 640x480 -o "$work/built.png" || fail "the built renderer failed"
[[ $(head -c 8 "$work/installed.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
    fail "installed.png is not a PNG"
cmp -s "$work/installed.png" "$work/built.png" || fail "the installed renderer draws other pixels"

# Each icon is a PNG of its folder's size (the width and height of the IHDR chunk).
for size in 16 32 48 256; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvel.png
    dims=$(od -An -tu4 --endian=big -j16 -N8 "$png" | xargs)
    [[ $dims == "$size $size" ]] || fail "$png is $dims, not $size x $size"
done

# The launcher starts the installed program and names the installed icon.
desktop=$root/usr/share/applications/quorvel.desktop
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
icon=$(sed -n 's/^Icon=//p' "$desktop")
[[ -x $root/usr/bin/${exec_line%% *} ]] || fail "Exec=$exec_line is not an installed program"
[[ -f $root/usr/share/icons/hicolor/256x256/apps/$icon.png ]] || fail "Icon=$icon is not installed"
# The user's guide: every page and picture of the build's guide, with the same bytes, where Help
# and the manual pages look for it.
guide=$root/usr/share/doc/quorvel/html
[[ -f $guide/index.html ]] || fail "the guide's index.html is not in the package"
(cd "$build/guide" && find . -type f) | while read -r file; do
    cmp -s "$build/guide/$file" "$guide/$file" || fail "the packaged guide's $file differs"
done || exit 1
for png in "$guide"/*.png; do
    [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] ||
        fail "$png is not a PNG"
done
for page in quorvel quorvel-render; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q '/usr/share/doc/quorvel/html/index.html' ||
        fail "the manual page $page(1) does not name the guide"
done
zcat "$root/usr/share/man/man1/quorvel-render.1.gz" | grep -q "^\.TH QUORVEL-RENDER 1 .*$version" ||
    fail "the manual page does not carry the version"
echo "package $(basename "$deb"): $(wc -l <"$work/files.txt") files; Depends: $depends"
