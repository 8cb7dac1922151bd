#include "extended_float.h"

#include <cfenv>

namespace sim {

namespace {
constexpr int watchedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
}

const char* floatErrorMessage(FloatErrorKind kind) noexcept
{
    switch (kind) {
    case FloatErrorKind::InvalidOperation:
        return "Invalid floating point operation";
    case FloatErrorKind::DivisionByZero:
        return "Floating point division by zero";
    case FloatErrorKind::Overflow:
        return "Floating point overflow";
    }
    return "Invalid floating point operation";
}

FloatError::FloatError(FloatErrorKind kind)
    : std::runtime_error(floatErrorMessage(kind)), kind_(kind)
{
}

void clearFloatErrors() noexcept
{
    // Clearing costs far more than testing: glibc stores and reloads the whole
    // x87 environment to clear a flag. The flags are nearly always clear
    // already (throwOnFloatErrors clears whatever it finds), so clear only
    // when one is set.
    if (std::fetestexcept(watchedFlags) != 0)
        std::feclearexcept(watchedFlags);
}

void throwOnFloatErrors()
{
    const int raised = std::fetestexcept(watchedFlags);
    if (raised == 0)
        return;
    std::feclearexcept(watchedFlags);
    if (raised & FE_INVALID)
        throw FloatError(FloatErrorKind::InvalidOperation);
    if (raised & FE_DIVBYZERO)
        throw FloatError(FloatErrorKind::DivisionByZero);
    throw FloatError(FloatErrorKind::Overflow);
}

}  // namespace sim
