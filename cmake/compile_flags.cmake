# SPDX-License-Identifier: GPL-3.0-or-later
# The compile flags that the program's build and the fuzz targets' build
# (tests/fuzz, a project of its own) share.

# The numbers must come out bit for bit the same on every build: no fused
# multiply-add, no fast-math shortcuts, and no moving of floating-point
# operations across the calls that clear and test the exception flags.
set(KENNLINIEN_FLOAT_FLAGS -ffp-contract=off -frounding-math -fno-fast-math)
set(KENNLINIEN_WARNING_FLAGS -Wall -Wextra)

# AddressSanitizer with leak detection and UndefinedBehaviorSanitizer, any
# report ending the process. A floating-point division by zero is no fault
# here: the arithmetic lets it happen and detects it through the <cfenv>
# flags, so that check stays off. For compiling and linking alike.
set(KENNLINIEN_SANITIZE_FLAGS
  -fsanitize=address,undefined
  -fno-sanitize=float-divide-by-zero
  -fno-sanitize-recover=all)
