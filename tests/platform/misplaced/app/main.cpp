// SPDX-License-Identifier: GPL-3.0-or-later
// Fixture of check_platform_includes.sh: a library loaded at run time.
#include <dlfcn.h>
void* load() { return dlopen("libexample.so", 0); }
