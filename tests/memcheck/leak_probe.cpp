// SPDX-License-Identifier: GPL-3.0-or-later
// Leaks one block on purpose: scripts/memcheck.sh runs it under valgrind with
// the session's suppressions to show that they still let a leak of the
// program's own through.
#include <cstdio>

namespace {
// volatile, so that the compiler keeps the allocation and loses the pointer.
int* volatile kept = nullptr;
}  // namespace

int main()
{
    kept = new int[16];
    kept = nullptr;
    std::puts("leak probe: one block of 64 bytes lost");
    return 0;
}
