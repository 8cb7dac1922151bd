// SPDX-License-Identifier: GPL-3.0-or-later
// The engine module has no program of its own: the page calls the exported
// kl_* functions. emscripten links an executable, which needs a main().
int main()
{
    return 0;
}
