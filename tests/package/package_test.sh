#!/usr/bin/env bash
# The packages of the build: lintian finds no error, tessel holds the command without anything
# that needs Qt, the packages' relations are those of the split (upgrades from the scan-tessel that
# held tessel included), the desktop entry and the AppStream metadata validate, and, unpacked into
# a folder of their own (nothing is installed), the programs say their version, the man pages
# format, the completions of bash, zsh and fish are where each shell loads them, and bash
# completes tessel's commands and options. Last, tessel built as scripts/package.sh builds the
# Release tree has every hardening lintian looks for (built in BUILD_DIR/package-hardened, kept for
# the next run).
#
#   package_test.sh BUILD_DIR VERSION
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/support/checks.sh
. "$here/../support/checks.sh"
build_dir=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$here/../../scripts/package.sh" --build-dir "$build_dir" --output "$work/packages" >/dev/null
check "cpack builds the packages" 0 $?
cli_deb=$(ls "$work"/packages/tessel_*.deb)
desktop_deb=$(ls "$work"/packages/scan-tessel_*.deb)
sim_deb=$(ls "$work"/packages/tessel-sim_*.deb)

for deb in "$cli_deb" "$desktop_deb" "$sim_deb"; do
    lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.out" 2>&1
    check "lintian finds no error or warning in $(basename "$deb")" 0 $?
    grep -E '^(E|W):' "$work/lintian.out"
    # Without maintainer scripts a removed package leaves nothing behind (no "rc" state).
    check "$(basename "$deb") has no maintainer scripts" "" \
        "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post|pre' || true)"
    dpkg-deb -x "$deb" "$work/root"
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/$(dpkg-deb -f "$deb" Package).files"
done
root=$work/root

check "no file is in two packages" "" "$(sort "$work"/*.files | uniq -d)"
check "tessel holds the command, its man page, completions and documents" \
    "./usr/bin/tessel ./usr/share/bash-completion/completions/tessel ./usr/share/doc/tessel/changelog.Debian.gz ./usr/share/doc/tessel/copyright ./usr/share/fish/vendor_completions.d/tessel.fish ./usr/share/man/man1/tessel.1.gz ./usr/share/zsh/vendor-completions/_tessel" \
    "$(paste -sd ' ' "$work/tessel.files")"
qt_linked=
while read -r file; do
    readelf -d "$root/$file" 2>/dev/null | grep -q 'NEEDED.*libQt6' && qt_linked+="$file "
done <"$work/tessel.files"
check "no file of tessel links Qt" "" "$qt_linked"

# The package version: the old scan-tessel, which held the command, had the program's version.
package_version=$(dpkg-deb -f "$cli_deb" Version)
dpkg --compare-versions "$package_version" gt "$version"
check "the packages ($package_version) are newer than the scan-tessel that held tessel ($version)" 0 $?

# PACKAGE|FIELD|RELATION|yes or no: whether one of the field's relations (an alternative counts
# as one) matches the regular expression RELATION whole; a bare name stands for any version of it.
relations=(
    "tessel|Depends|libcurl4|yes"
    "tessel|Depends|libqt6.*|no"
    "tessel|Depends|gvfs.*|no"
    "tessel|Depends|libglib.*|no"
    "tessel|Breaks|scan-tessel \(<< $package_version\)|yes"
    "tessel|Replaces|scan-tessel \(<< $package_version\)|yes"
    "tessel|Recommends|bash-completion|yes"
    "scan-tessel|Depends|tessel \(= $package_version\)|yes"
    "scan-tessel|Depends|libqt6widgets6|yes"
    "scan-tessel|Depends|libglib2\.0-0|yes"
    "scan-tessel|Depends|qt6-translations-l10n|no"
    "scan-tessel|Recommends|qt6-translations-l10n|yes"
    "scan-tessel|Recommends|gvfs-backends|yes"
    "scan-tessel|Suggests|fonts-ipafont-gothic|yes"
    "scan-tessel|Suggests|fonts-wqy-microhei|yes"
    "scan-tessel|Suggests|fonts-noto-cjk|yes"
)
for relation in "${relations[@]}"; do
    IFS='|' read -r package field pattern expected <<<"$relation"
    deb=$(ls "$work/packages/${package}_"*.deb)
    dpkg-deb -f "$deb" "$field" | sed 's/[,|]/\n/g' | sed 's/^ *//; s/ *$//' >"$work/relations"
    whole=$pattern
    [[ $pattern == *'('* ]] || whole="$pattern( \(.*\))?"
    check "$package $field $pattern: $expected" "$expected" \
        "$(grep -qxE "$whole" "$work/relations" && echo yes || echo no)"
done

desktop-file-validate "$root/usr/share/applications/scan-tessel.desktop"
check "the desktop entry validates" 0 $?
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.out" 2>&1
check "the AppStream metadata validates" 0 $?
grep -E '^E:' "$work/appstream.out"
# The menu and the software centre show the program in each language it speaks.
languages=$(find "$here/../../data/languages" -name '*.language' | wc -l)
for key in Name GenericName Comment Keywords; do
    check "the desktop entry's $key is in the $languages languages" "$languages" \
        "$(grep -c "^$key\[" "$root/usr/share/applications/scan-tessel.desktop")"
done
for element in name summary; do
    check "the metainfo's $element is in the $languages languages" "$languages" \
        "$(grep -c "<$element xml:lang=" "$root"/usr/share/metainfo/*.metainfo.xml)"
done

for program in tessel scan-tessel tessel-sim; do
    check "$program --version" "$program $version" "$("$root/usr/bin/$program" --version)"
done
"$root/usr/bin/tessel" --help >"$work/help.out"
check "tessel --help succeeds" 0 $?
check "tessel --help lists the exit statuses" 1 \
    "$(grep -c -x "  mount: the drive mapping's codes come to these; see 'tessel mount --help'" "$work/help.out")"
# The drive module is where the programs' run path looks for it.
runpath=$(readelf -d "$root/usr/bin/tessel" | sed -n 's/.*runpath: \[\(.*\)\]/\1/p')
module=$(cd "$root/usr" && find lib -name libscan-tessel-gio-drives.so)
check "the drive module is in a folder of its own" "scan-tessel" "$(basename "$(dirname "$module")")"
check "scan-tessel holds the drive module" 1 "$(grep -c -x "./usr/$module" "$work/scan-tessel.files")"
check "tessel looks for its modules in that folder" "\$ORIGIN/../$(dirname "$module")" "$runpath"

for page in tessel scan-tessel tessel-sim; do
    file=$root/usr/share/man/man1/$page.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/man.out" 2>"$work/man.err"
    check "man -l $page.1 formats" "0|" "$?|$(cat "$work/man.err")"
    check "the $page page names its program" yes "$(grep -q "^NAME" "$work/man.out" && grep -qi "$page" "$work/man.out" && echo yes || echo no)"
done

for file in bash-completion/completions/tessel zsh/vendor-completions/_tessel fish/vendor_completions.d/tessel.fish; do
    check "the package has /usr/share/$file" yes "$([ -s "$root/usr/share/$file" ] && echo yes || echo no)"
done
zsh -n "$root/usr/share/zsh/vendor-completions/_tessel"
check "zsh reads its completion" 0 $?
fish --no-execute "$root/usr/share/fish/vendor_completions.d/tessel.fish"
check "fish reads its completion" 0 $?

complete_words() { # WORDS...: what bash offers for the last word
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tessel; echo "${COMPREPLY[*]}"' \
        complete "$root/usr/share/bash-completion/completions/tessel" "$@"
}
check "bash completes a command" "state" "$(complete_words tessel st)"
check "bash completes the set- commands" "set-names set-password set-time set-dhcp-server set-language set-ip" \
    "$(complete_words tessel set-)"
check "bash completes an option of state" "--json" "$(complete_words tessel state 10.0.0.5 --js)"
check "bash completes the values of --sntp" "enable" "$(complete_words tessel set-time 10.0.0.5 --sntp en)"
check "bash completes a folder subcommand" "rename" "$(complete_words tessel folder ren)"
check "bash completes an option of ftp account set" "--read-write" \
    "$(complete_words tessel ftp account set 10.0.0.5 bob --read-w)"

# Debian's hardening checks need an optimised build with Debian's flags, which the tree tested here
# (a Debug one) has not: tessel alone is built as scripts/package.sh builds the Release tree.
hardened=$build_dir/package-hardened
{
    "$here/../../scripts/package.sh" --configure "$hardened" &&
        ninja -C "$hardened" tessel tessel_package_files tessel_completions &&
        cpack --config "$hardened/CPackConfig.cmake" -D CPACK_COMPONENTS_ALL=cli -B "$work/hardened"
} >"$work/hardened.log" 2>&1
check "tessel builds and packs as the Release tree does" 0 $?
lintian -I --pedantic "$work"/hardened/tessel_*.deb >"$work/lintian-hardened.out" 2>&1
check "lintian finds every hardening in tessel" "" \
    "$(grep -oE 'hardening-[a-z-]+' "$work/lintian-hardened.out" | sort -u | paste -sd ' ')"

finish
