#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the package lists of scripts/setup.sh: the run list holds what building
# and running need and no tool of the tests; the test list holds the run list
# and the test tools; and what the run set-up would install on a machine that
# has nothing (the run list with everything it depends on, as apt works it out
# against an empty package database) holds no test tool either.
#   check_packages.sh SETUP_SCRIPT
set -uo pipefail
setup="$1"
failures=0
fail()
{
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

run_list="$(bash "$setup" --list run)" || fail "setup.sh --list run failed"
test_list="$(bash "$setup" --list test)" || fail "setup.sh --list test failed"
echo "run list: $(echo $run_list)"

# What running needs, and the tools that only the tests use.
needed=(build-essential cmake qt6-base-dev fonts-liberation2 qt6-translations-l10n)
test_only=(clang llvm-14 libclang-rt-14-dev valgrind weston xvfb libgtest-dev libgmock-dev
           googletest libbenchmark-dev libgmp-dev lintian locales)
has() { grep -qxF "$2" <<<"$1"; }

for p in "${needed[@]}"; do
    has "$run_list" "$p" || fail "the run list lacks $p"
done
for p in "${test_only[@]}"; do
    has "$run_list" "$p" && fail "the run list holds the test tool $p"
done
while read -r p; do
    has "$test_list" "$p" || fail "the test list lacks $p of the run list"
done <<<"$run_list"
for p in clang valgrind weston libgtest-dev libbenchmark-dev libgmp-dev lintian locales; do
    has "$test_list" "$p" || fail "the test list lacks $p"
done

# The whole installation on an empty machine, as apt would make it.
empty="$(mktemp -d)"
trap 'rm -rf "$empty"' EXIT
touch "$empty/status"
if ! apt-get -s -o Dir::State::status="$empty/status" -o Debug::NoLocking=1 \
        install --no-install-recommends $run_list >"$empty/plan" 2>&1; then
    cat "$empty/plan" >&2
    if grep -q 'Unable to locate package' "$empty/plan"; then
        echo "SKIP: apt knows no package lists here (run apt-get update)" >&2
        exit 77
    fi
    fail "apt-get could not plan the run set-up"
fi
plan="$(awk '$1 == "Inst" { print $2 }' "$empty/plan" | LC_ALL=C sort)"
echo "a machine that has nothing gets $(wc -l <<<"$plan") packages"
for p in "${needed[@]}"; do
    has "$plan" "$p" || fail "the run set-up would not install $p"
done
for p in "${test_only[@]}" clang-14 libbenchmark1debian libgtest-dev; do
    has "$plan" "$p" && fail "the run set-up would install the test tool $p"
done

if ((failures)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "all checks passed"
