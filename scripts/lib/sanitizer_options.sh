# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run the sanitizer build's tests:
# `sanitizer_options ROOT` exports the sanitizers' options, with the leak
# suppressions of the source tree ROOT.
sanitizer_options()
{
    local root="$1"
    # Reports must fail the test, not scroll by: stop at the first one.
    export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1"
    # Qt's own leaks at exit, each named with its reason in the file.
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizer/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}
