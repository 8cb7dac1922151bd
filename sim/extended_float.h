// Extended-precision arithmetic and floating-point error reporting.
//
// Every intermediate result of the cell model, the number texts and the plot
// mapping carries a 64-bit significand (x87 80-bit extended) and is rounded to
// a double only where it is stored. Invalid operations, divisions by zero and
// overflows are detected through the <cfenv> flags and turned into FloatError
// exceptions; underflow, denormals and inexact results are ignored.
#pragma once

#include <cfloat>
#include <stdexcept>
#include <string>

static_assert(LDBL_MANT_DIG == 64,
              "long double must be the x87 80-bit extended format (64-bit significand)");

namespace sim {

using Extended = long double;

enum class FloatErrorKind { InvalidOperation, DivisionByZero, Overflow };

class FloatError : public std::runtime_error {
public:
    explicit FloatError(FloatErrorKind kind);
    FloatErrorKind kind() const noexcept { return kind_; }

private:
    FloatErrorKind kind_;
};

// The message texts the user may see in an error box.
const char* floatErrorMessage(FloatErrorKind kind) noexcept;

// Clears the invalid, division-by-zero and overflow flags.
void clearFloatErrors() noexcept;

// Throws FloatError when one of those flags is set (invalid first, then
// division by zero, then overflow) and clears the flags.
void throwOnFloatErrors();

// Runs compute() with the flags cleared and throws FloatError if it raised one.
// The build uses -frounding-math, so the compiler keeps the arithmetic between
// the two (opaque) calls.
template <class Compute>
auto checkedFloat(Compute&& compute) -> decltype(compute())
{
    clearFloatErrors();
    auto result = compute();
    asm volatile("" : : "m"(result));  // the result is complete before the flags are read
    throwOnFloatErrors();
    return result;
}

}  // namespace sim
