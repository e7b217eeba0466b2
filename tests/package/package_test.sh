#!/usr/bin/env bash
# The packages of the build: lintian finds no error, the desktop entry and the AppStream metadata
# validate, and, unpacked into a folder of their own (nothing is installed), the programs say
# their version, the man pages format, the completions of bash, zsh and fish are where each shell
# loads them, and bash completes tessel's commands and options.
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
desktop_deb=$(ls "$work"/packages/scan-tessel_*.deb)
sim_deb=$(ls "$work"/packages/tessel-sim_*.deb)

for deb in "$desktop_deb" "$sim_deb"; do
    lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.out" 2>&1
    check "lintian finds no error or warning in $(basename "$deb")" 0 $?
    grep -E '^(E|W):' "$work/lintian.out"
    # Without maintainer scripts a removed package leaves nothing behind (no "rc" state).
    check "$(basename "$deb") has no maintainer scripts" "" \
        "$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E 'post|pre' || true)"
    dpkg-deb -x "$deb" "$work/root"
done

root=$work/root
depends=$(dpkg-deb -f "$desktop_deb" Depends)
for library in libcurl4 libglib2.0-0 libqt6widgets6; do
    check "scan-tessel depends on $library" yes "$(grep -q "$library" <<<"$depends" && echo yes || echo no)"
done

desktop-file-validate "$root/usr/share/applications/scan-tessel.desktop"
check "the desktop entry validates" 0 $?
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.out" 2>&1
check "the AppStream metadata validates" 0 $?
grep -E '^E:' "$work/appstream.out"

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
check "tessel looks for its modules in that folder" "\$ORIGIN/../$(dirname "$module")" "$runpath"

for page in tessel scan-tessel tessel-sim; do
    file=$root/usr/share/man/man1/$page.1.gz
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/man.out" 2>"$work/man.err"
    check "man -l $page.1 formats" "0|" "$?|$(cat "$work/man.err")"
    check "the $page page names its program" yes "$(grep -q "^NAME" "$work/man.out" && grep -qi "$page" "$work/man.out" && echo yes || echo no)"
done

check "scan-tessel recommends bash-completion" yes \
    "$(dpkg-deb -f "$desktop_deb" Recommends | grep -qw bash-completion && echo yes || echo no)"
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
    "$(complete_words tessel se)"
check "bash completes an option of state" "--json" "$(complete_words tessel state 10.0.0.5 --js)"
check "bash completes the values of --sntp" "enable" "$(complete_words tessel set-time 10.0.0.5 --sntp en)"
check "bash completes a folder subcommand" "rename" "$(complete_words tessel folder ren)"
check "bash completes an option of ftp account set" "--read-write" \
    "$(complete_words tessel ftp account set 10.0.0.5 bob --read-w)"

finish
