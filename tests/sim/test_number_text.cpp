// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the number texts (sim/number_text.h): FormatValue, FormatRounded and
// ParseValue, with the decimal comma, the decimal point and the Arabic decimal
// separator U+066B. The expected texts of the tables were computed apart from
// this code, with exact decimal arithmetic (FormatValue) and an exact model of
// the 64-bit-significand steps (FormatRounded).
#include "number_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using sim::ConvertError;
using sim::Extended;
using sim::FloatError;
using sim::FloatErrorKind;
using sim::FormatRounded;
using sim::FormatValue;
using sim::ParseValue;

const std::string decimalComma = ",";
const std::string decimalPoint = ".";
const std::string arabicSeparator = "\u066B";  // two bytes in UTF-8: D9 AB
const std::vector<std::string> separators = {decimalComma, decimalPoint, arabicSeparator};

struct FormatCase {
    double x;
    const char* text;  // with a decimal comma
};

// Replaces the decimal comma of an expected text by another separator.
std::string withSeparator(std::string text, const std::string& separator)
{
    const auto at = text.find(',');
    if (at != std::string::npos)
        text.replace(at, 1, separator);
    return text;
}

double fromBits(std::uint64_t bits)
{
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// ---------------------------------------------------------------- FormatValue

const FormatCase formatValueCases[] = {
    // Plain and scientific forms, the boundaries E = -3 / -4 and 15 / 16, the
    // 16th-digit rule with its carry, negative values.
    {0.78, "0,78"},
    {2, "2"},
    {0.0001, "0,0001"},
    {0.00009, "9E-5"},
    {0.001, "0,001"},
    {0.000123, "0,000123"},
    {0.0000999, "9,99E-5"},
    {0.00099999999999999999, "0,001"},
    {0.000099999999999999999, "0,0001"},
    {999999999999999.0, "999999999999999"},
    {123456789012345.0, "123456789012345"},
    {1e14, "100000000000000"},
    {999999999999999.9, "1E15"},
    {1e15, "1E15"},
    {1e16, "1E16"},
    {1234567890123456.0, "1,23456789012346E15"},
    {123456789012345678.0, "1,23456789012346E17"},
    {0.1 + 0.2, "0,3"},
    {1.0 / 3.0, "0,333333333333333"},
    {2.0 / 3.0, "0,666666666666667"},
    {0.9999999999999999, "1"},
    {0.999999999999999999, "1"},
    {99999.99999999999, "100000"},
    {9.9999999999999995e-5, "0,0001"},
    {0.99999999999999944, "0,999999999999999"},
    {0.99999999999999955, "1"},
    {-0.78, "-0,78"},
    {-1e-5, "-1E-5"},
    {-1.5e20, "-1,5E20"},
    {-123.456, "-123,456"},
    {-999999999999999.9, "-1E15"},
    {0.1, "0,1"},
    {0.5, "0,5"},
    {100.0, "100"},
    {12345.678, "12345,678"},
    {1e100, "1E100"},
    {1.5e-10, "1,5E-10"},
    {1e-300, "1E-300"},
    {9007199254740992.0, "9,00719925474099E15"},
    {0.375, "0,375"},
    {0.755, "0,755"},
    {1e-4, "0,0001"},
    {1e-3, "0,001"},
    {1e22, "1E22"},
    {1e23, "1E23"},
    {5e-324, "4,94065645841247E-324"},
    // The digits go through 18 significant digits first: rounding these
    // doubles straight to 15 digits would give a 15th digit one lower.
    {453698189.9650805, "453698189,965081"},  // direct 15-digit rounding: 45369818996508
    {2.838006804822935e-05, "2,83800680482294E-5"},  // direct 15-digit rounding: 283800680482293
    {184576.1960913605, "184576,196091361"},  // direct 15-digit rounding: 18457619609136
    {84.91573988486725, "84,9157398848673"},  // direct 15-digit rounding: 849157398848672
    // Random bit patterns (seeded), expected texts from exact arithmetic.
    {0x1.882321e35049ep+842, "4,49215224801964E253"},
    {0x1.8c2926b94b5b5p+925, "4,38912011277009E278"},
    {0x1.2aadbc8f429a4p+37, "160351883752,325"},
    {-0x1.a79959588532dp+696, "-5,43991311191427E209"},
    {0x1.3bd58da60fb1cp-48, "4,38307990787261E-15"},
    {0x1.c61236c88c537p+278, "8,61435444246774E83"},
    {-0x1.1b64633be40f5p+844, "-1,29856643928166E254"},
    {-0x1.18c966f3d88f7p-888, "-5,31496562300641E-268"},
    {-0x1.b195060c40eb7p+418, "-1,14648820288924E126"},
    {0x1.8acc213a5bf07p+433, "3,42075855137804E130"},
    {0x1.d670af9a3638ep+678, "2,30463154391636E204"},
    {0x1.94db7e48f12b9p+169, "1,18339949341708E51"},
    {-0x1.e22cad37b17c6p+428, "-1,30557682967353E129"},
    {-0x1.9bfbc91ba7257p-980, "-1,57486795526772E-295"},
    {0x1.197f45625871bp-816, "2,51627196477289E-246"},
    {-0x1.40b6020d0b29cp-429, "-9,0366135173765E-130"},
    {-0x1.3165de1ab3e01p-181, "-3,89221565196072E-55"},
    {0x1.cb70f964e03c0p+1, "3,58938519883711"},
    {-0x1.3acdf2060d7c4p+617, "-6,68818466305443E185"},
    {-0x1.8e92df2adcc0ep-962, "-3,99404417137633E-290"},
    {0x1.d9a4de6cf02bbp+244, "5,23035340388586E73"},
    {-0x1.9ee169646a718p-252, "-2,2393612829079E-76"},
    {0x1.ab03d8de49eb1p-714, "1,93546931318748E-215"},
    {-0x1.5b021e0d44f2bp+521, "-9,30524049680268E156"},
    {-0x1.86bd5a7550d23p-405, "-1,8471377613109E-122"},
    {0x1.474c15e9ecba7p+41, "2811461620697,46"},
    {0x1.6bd800bc49874p+670, "6,96260988102006E201"},
    {-0x1.2de50ff542939p-693, "-2,86964805093352E-209"},
    {-0x1.25c12903c3ad2p+460, "-3,41619470970423E138"},
    {0x1.ae4d4359e9d02p+869, "6,61606005174909E261"},
    {-0x1.ba1690ce64264p-678, "-1,37699335855977E-204"},
    {0x1.dda8fd41f125bp+928, "4,23365036621273E279"},
    {0x1.ac63a43514e2ep+230, "2,88733766035033E69"},
    {0x1.dd41a347a2e47p-664, "2,43553666947026E-200"},
    {0x1.63c49440a9a11p-461, "2,33398885640432E-139"},
    {-0x1.354ef398bdedfp-463, "-5,07298715916062E-140"},
    {-0x1.01733d942b204p-624, "-1,44456105987567E-188"},
    {0x1.8765c57810ce8p+637, "8,71937526441901E191"},
    {0x1.2d1aff1067dbdp-800, "1,763933166851E-241"},
    {-0x1.f115c6a44f3ccp-456, "-1,04354870729536E-137"},
};

TEST(FormatValue, Table)
{
    for (const auto& c : formatValueCases) {
        for (const auto& separator : separators)
            EXPECT_EQ(FormatValue(c.x, separator), withSeparator(c.text, separator))
                << "x = " << std::hexfloat << c.x;
    }
}

TEST(FormatValue, PlainAndScientificExamples)
{
    EXPECT_EQ(FormatValue(0.78, ","), "0,78");
    EXPECT_EQ(FormatValue(2, ","), "2");
    EXPECT_EQ(FormatValue(0.0001, ","), "0,0001");
    EXPECT_EQ(FormatValue(0.00009, ","), "9E-5");
    EXPECT_EQ(FormatValue(1.5e20, ","), "1,5E20");
    EXPECT_EQ(FormatValue(0.78, "."), "0.78");
    EXPECT_EQ(FormatValue(0.78, arabicSeparator), "0\u066B78");
    EXPECT_EQ(FormatValue(-1.5e-20, arabicSeparator), "-1\u066B5E-20");
}

TEST(FormatValue, BothZerosGiveZero)
{
    for (const auto& separator : separators) {
        EXPECT_EQ(FormatValue(0.0, separator), "0");
        EXPECT_EQ(FormatValue(-0.0, separator), "0");
    }
}

TEST(FormatValue, ExtremeDoubles)
{
    EXPECT_EQ(FormatValue(DBL_MAX, ","), "1,79769313486232E308");
    EXPECT_EQ(FormatValue(-DBL_MAX, ","), "-1,79769313486232E308");
    EXPECT_EQ(FormatValue(DBL_MIN, ","), "2,2250738585072E-308");
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::denorm_min(), ","),
              "4,94065645841247E-324");
}

TEST(FormatValue, NonFiniteTextsDoNotParseBack)
{
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatValue(inf, ","), "INF");
    EXPECT_EQ(FormatValue(-inf, ","), "-INF");
    EXPECT_EQ(FormatValue(std::numeric_limits<double>::quiet_NaN(), ","), "NAN");
    for (const char* text : {"INF", "-INF", "NAN"})
        EXPECT_THROW(ParseValue(text, ","), ConvertError) << text;
}

// ------------------------------------------------------------- FormatRounded

TEST(FormatRounded, FactorIsTheDoubleNearestOneHundredth)
{
    // 1/(10*10) in long double, stored as a double, is the double literal 0.01,
    // which lies slightly above 0.01.
    const Extended one = sim::opaque(Extended(1)), ten = sim::opaque(Extended(10));
    const double f = static_cast<double>(one / (ten * ten));
    EXPECT_EQ(f, 0.01);
    EXPECT_GT(Extended{f}, 1.0L / 100.0L);
}

const FormatCase formatRoundedCases[] = {
    // Ties, and doubles stored just short of a tie, go towards zero.
    {0.375, "0,37"},
    {0.015, "0,01"},
    {0.855, "0,85"},
    {1.125, "1,12"},
    {1.225, "1,23"},  // stored just above the tie
    {1.215, "1,22"},
    {0.125, "0,12"},
    {2.675, "2,67"},  // stored just below the tie
    {0.755, "0,75"},
    {0.745, "0,74"},
    {-0.375, "-0,37"},
    {-0.015, "-0,01"},
    {-0.855, "-0,85"},
    {-1.125, "-1,12"},
    {0.005, "0"},  // exactly half of f: ties to even
    {-0.005, "0"},
    {0.004, "0"},
    {-0.001, "0"},
    {0.78, "0,78"},
    {1.3, "1,3"},
    {2.0, "2"},
    {-1.0, "-1"},
    {0.0, "0"},
    {-0.0, "0"},
    {1e15, "1E15"},
    {-1e15, "-1E15"},
    {12345678.125, "12345678,12"},
    {123456789.015, "123456789,01"},
    {-5e14 - 0.125, "-500000000000000"},
    {9.2e16, "9,2E16"},
    {0.1 + 0.2, "0,3"},
    {1.0 / 3.0, "0,33"},
    {2.0 / 3.0, "0,67"},
    {99.995, "100"},
    {0.045, "0,04"},
    {1e-300, "0"},
    {5e-324, "0"},
    // The largest doubles below the 2^63 limit of the quotient.
    {0x1.47ae147ae147ap+56, "9,22337203685477E16"},
    {-0x1.47ae147ae147ap+56, "-9,22337203685477E16"},
};

TEST(FormatRounded, Table)
{
    for (const auto& c : formatRoundedCases) {
        for (const auto& separator : separators)
            EXPECT_EQ(FormatRounded(c.x, separator), withSeparator(c.text, separator))
                << "x = " << std::hexfloat << c.x;
    }
}

// The quotient must keep its 64-bit significand: formed in double precision,
// the same steps round these values the other way.
TEST(FormatRounded, QuotientInDoublePrecisionWouldRoundTheOtherWay)
{
    struct Case {
        double x;
        long long extended;      // n from the 64-bit quotient
        long long doubleOnly;    // n from a quotient rounded to double
        const char* text;
    };
    const Case cases[] = {
        {0.375, 37, 38, "0,37"},
        {0.015, 1, 2, "0,01"},
        {0.855, 85, 86, "0,85"},
        {-0.375, -37, -38, "-0,37"},
    };
    const volatile double f = 0.01;
    for (const auto& c : cases) {
        const volatile double x = c.x;
        const Extended qExtended = Extended{x} / Extended{f};
        const volatile double qDouble = x / f;
        EXPECT_EQ(sim::extendedLlrint(qExtended), c.extended) << c.x;
        EXPECT_EQ(std::llrint(qDouble), c.doubleOnly) << c.x;
        EXPECT_EQ(FormatRounded(c.x, ","), c.text);
    }
}

TEST(FormatRounded, SweepCurrentsAtOddPositions)
{
    // The I display at odd slider positions of level "1": I = position * 0.015.
    EXPECT_EQ(FormatRounded(0.375, ","), "0,37");   // position 25
    EXPECT_EQ(FormatRounded(0.855, ","), "0,85");   // position 57
    EXPECT_EQ(FormatRounded(1.125, ","), "1,12");   // position 75
    EXPECT_EQ(FormatRounded(1.215, ","), "1,22");   // position 81
}

void expectInvalidOperation(double x)
{
    try {
        (void)FormatRounded(x, ",");
        ADD_FAILURE() << "no error for x = " << std::hexfloat << x;
    } catch (const FloatError& error) {
        EXPECT_EQ(error.kind(), FloatErrorKind::InvalidOperation);
        EXPECT_STREQ(error.what(), "Invalid floating point operation");
    }
}

TEST(FormatRounded, QuotientFrom2To63IsAnInvalidOperation)
{
    // x / f is exactly 2^63 (and -2^63) in 64-bit precision for this double.
    expectInvalidOperation(0x1.47ae147ae147bp+56);
    expectInvalidOperation(-0x1.47ae147ae147bp+56);
    expectInvalidOperation(1e17);
    expectInvalidOperation(-1e17);
    expectInvalidOperation(DBL_MAX);
    expectInvalidOperation(-DBL_MAX);
    expectInvalidOperation(std::numeric_limits<double>::infinity());
    expectInvalidOperation(std::numeric_limits<double>::quiet_NaN());
    // The error leaves no flag behind: the next call works.
    EXPECT_EQ(FormatRounded(0.375, ","), "0,37");
}

TEST(FormatRounded, TextIsTheNearestHundredthInShortestForm)
{
    std::mt19937_64 random(1234);
    std::uniform_real_distribution<double> magnitude(-3, 16.9);
    for (int i = 0; i < 20000; ++i) {
        const double x = std::pow(10.0, magnitude(random)) * (random() % 2 ? 1 : -1);
        const std::string text = FormatRounded(x, ",");
        const Extended back = ParseValue(text, ",");
        const auto comma = text.find(',');
        if (comma != std::string::npos && text.find('E') == std::string::npos) {
            EXPECT_LE(text.size() - comma - 1, 2u) << text;
            EXPECT_NE(text.back(), '0') << text;
        }
        // Within half a hundredth, plus the cut to 15 significant digits
        // that FormatValue makes from 10^13 on.
        EXPECT_LE(sim::extendedAbs(back - Extended{x}), 0.005L + std::fabs(static_cast<long double>(x)) * 1e-14L)
            << std::hexfloat << x << " " << text;
    }
}

// ----------------------------------------------------------------- ParseValue

struct ParseCase {
    const char* text;
    const char* separator;
    Extended value;
};

// The largest finite number with a 64-bit significand: (2^64 - 1) * 2^16320.
const Extended largestExtended = sim::extendedFromParts(false, ~std::uint64_t{0}, 16320);

const ParseCase acceptedTexts[] = {
    {"0", ",", 0},
    {"0", ".", 0},
    {"0", "\u066B", 0},
    {"1,5", ",", 1.5L},
    {"1.5", ".", 1.5L},
    {"1\u066B5", "\u066B", 1.5L},
    {"  -1,5e3  ", ",", -1500},
    {"+2", ",", 2},
    {"-0,45", ",", -0.45L},
    {",", ",", 0},
    {".", ".", 0},
    {"\u066B", "\u066B", 0},
    {",5", ",", 0.5L},
    {"5,", ",", 5},
    {"-,25", ",", -0.25L},
    {",e7", ",", 0},
    {"1e5", ",", 1e5L},
    {"1E-5", ",", 1e-5L},
    {"1e+5", ".", 1e5L},
    {"00012", ",", 12},
    {"0,1", ",", 0.1L},  // the long double nearest 0.1, not the double
    {"9E-5", ",", 9e-5L},
    {"1,5E20", ",", 1.5e20L},
    {"1\u066B5E-20", "\u066B", 1.5e-20L},
    {"123456789012345678901234567890", ".", 123456789012345678901234567890.0L},
    {"1e0000000000000000000000000005", ",", 1e5L},
    {"0e99999999999999999999", ",", 0},
    {"1e-5000", ",", 0},  // underflow towards zero is accepted
    {"-1e-5000", ",", -0.0L},
    {"1e-4950", ".", 1e-4950L},  // long double subnormal
    {"1e4932", ",", 1e4932L},
    {"1,18973149535723176502e4932", ",", largestExtended},
    {"1,189731495357231765053e4932", ",", largestExtended},  // just below it + ulp/2
    {"0,0001e4936", ",", 1e4932L},  // the fraction's digits shift the exponent
    {"0,00000000000000000000000000001e30", ",", 10},
    {"12,5e-1", ",", 1.25L},
    {"-000,000e-99999999999999999999", ",", -0.0L},
    {"1e-99999999999999999999", ".", 0},
    // Ties between two 64-bit significands go to the even one.
    {"18446744073709551617", ",", 18446744073709551616.0L},  // 2^64 + 1
    {"18446744073709551619", ",", 18446744073709551620.0L},  // 2^64 + 3
    {"18446744073709551619,0000000000000000000001", ",", 18446744073709551620.0L},
    {"18446744073709551618,9999999999999999999999", ",", 18446744073709551618.0L},
    {"1,79769313486232E308", ",", 1.79769313486232e308L},  // above DBL_MAX
    {"4,94065645841247E-324", ",", 4.94065645841247e-324L},
};

TEST(ParseValue, AcceptedTexts)
{
    for (const auto& c : acceptedTexts) {
        Extended value = -1;
        EXPECT_NO_THROW(value = ParseValue(c.text, c.separator))
            << "'" << c.text << "' with '" << c.separator << "'";
        EXPECT_EQ(value, c.value) << "'" << c.text << "' with '" << c.separator << "'";
        EXPECT_EQ(sim::extendedSignBit(value), sim::extendedSignBit(c.value)) << c.text;
    }
}

TEST(ParseValue, KeepsTheSixtyFourBitSignificand)
{
    const Extended tenth = ParseValue("0,1", ",");
    EXPECT_NE(tenth, Extended{0.1});
    EXPECT_EQ(tenth, 0.1L);
    EXPECT_EQ(ParseValue("1,0000000000000000001", ","), 1.0000000000000000001L);
    EXPECT_NE(ParseValue("1,0000000000000000001", ","), 1.0L);
}

TEST(ParseValue, ZeroParsesUnderEverySeparator)
{
    for (const char* separator : {",", ".", "\u066B", "\u00B7", "'", "\U0001D7D8", "a"})
        EXPECT_EQ(ParseValue("0", separator), 0) << separator;
}

struct RejectCase {
    std::string text;
    const char* separator;
};

const RejectCase rejectedTexts[] = {
    {"", ","},
    {" ", ","},
    {"+", ","},
    {"-", ","},
    {"e5", ","},
    {"E5", ","},
    {",e", ","},
    {"1e", ","},
    {"1e+", ","},
    {"1e-", "."},
    {"1.5", ","},            // the other separator
    {"1,5", "."},
    {"1\u066B5", ","},
    {"1,5", "\u066B"},
    {"1\xD9", "\u066B"},     // half of the separator
    {"1\xD9" "5", "\u066B"},
    {"1,5,6", ","},
    {"1.000,5", ","},        // thousands separator
    {"1,000.5", "."},
    {"1 000", ","},
    {"1 5", ","},
    {"1 ,5", ","},
    {"1, 5", ","},
    {" 1 e5", ","},
    {"- 1", ","},
    {"--1", ","},
    {"+-1", ","},
    {"\t1", ","},            // only spaces count as blanks
    {"1\t", ","},
    {"1\n", ","},
    {"\u00A0" "1", ","},
    {"1\u00A0", ","},
    {std::string("1\0", 2), ","},
    {"1e5,5", ","},
    {"1e5.5", "."},
    {"1e 5", ","},
    {"1f", ","},
    {"inf", ","},
    {"nan", "."},
    {"0x10", "."},
    {"0x1p3", "."},
    {"\u0661", ","},         // Arabic-Indic digit one
    {"\u00BD", ","},
    {"1e4933", ","},         // beyond the long double range
    {"-1e4933", ","},
    {"1,2e99999999999999999999", ","},
    {"1,189731495357231765054e4932", ","},  // just above LDBL_MAX + ulp/2
};

TEST(ParseValue, RejectedTexts)
{
    for (const auto& c : rejectedTexts) {
        try {
            (void)ParseValue(c.text, c.separator);
            ADD_FAILURE() << "accepted '" << c.text << "' with '" << c.separator << "'";
        } catch (const ConvertError& error) {
            if (c.text.find('\0') == std::string::npos) {  // what() ends at a NUL
                EXPECT_EQ(std::string(error.what()),
                          "'" + c.text + "' is not a valid floating point value");
            }
        }
    }
}

TEST(ParseValue, ErrorMessage)
{
    try {
        (void)ParseValue("0,45", ".");
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "'0,45' is not a valid floating point value");
    }
    try {
        (void)ParseValue("0\u066B45", ",");
        FAIL() << "no error";
    } catch (const ConvertError& error) {
        EXPECT_STREQ(error.what(), "'0\u066B45' is not a valid floating point value");
    }
}

#if KENNLINIEN_PORTABLE_FLOAT
// The arithmetic's flags: MPFR's own.
void clearAllFlags() { mpfr_clear_flags(); }
unsigned raisedFlags() { return mpfr_flags_save(); }
constexpr unsigned divisionByZeroFlag = MPFR_FLAGS_DIVBY0;
#else
void clearAllFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
unsigned raisedFlags() { return static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT)); }
constexpr unsigned divisionByZeroFlag = FE_DIVBYZERO;
#endif

TEST(ParseValue, LeavesFloatingPointFlagsAndErrnoAlone)
{
    const Extended tenth = 0.1L;
    clearAllFlags();
    errno = 0;
    EXPECT_EQ(ParseValue("1e-5000", ","), 0);  // underflow and inexact inside
    EXPECT_THROW(ParseValue("1e5000", ","), ConvertError);  // overflow inside
    const Extended parsedTenth = ParseValue("0,1", ",");  // inexact inside
    EXPECT_EQ(raisedFlags(), 0u);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(parsedTenth, tenth);

    sim::raiseFloatError(sim::FloatErrorKind::DivisionByZero);
    (void)ParseValue("1e-5000", ",");
    EXPECT_EQ(raisedFlags(), divisionByZeroFlag);
    clearAllFlags();
}

// ---------------------------------------------------------------- separators

TEST(Separator, UsableSeparators)
{
    for (const char* separator : {",", ".", "\u066B", "\u00B7", "'", "\U0001D7D8"})
        EXPECT_TRUE(sim::isUsableSeparator(separator)) << separator;
    for (const std::string& separator :
         {std::string(), std::string(",,"), std::string(", "), std::string("\xD9"),
          std::string("\xC0\xAC"), std::string("\xED\xA0\x80"), std::string("\xF4\x90\x80\x80"),
          std::string("\xAB"), std::string("0"), std::string("9"), std::string("+"),
          std::string("-"), std::string("E"), std::string("e"), std::string(" ")})
        EXPECT_FALSE(sim::isUsableSeparator(separator)) << separator;
}

TEST(Separator, WhatTheProgramWritesForALanguagesSeparator)
{
    const struct {
        std::string language;
        std::string written;
    } cases[] = {
        {",", ","},                       // German
        {".", "."},                       // English
        {"\u066B", "\u066B"},             // Arabic decimal separator, two bytes
        {"\U0001D7D8", "\U0001D7D8"},     // four bytes
        {"", "."},                        // none given
        {",,", "."},                      // more than one character
        {"\u066B\u066B", "."},            // two characters of two bytes
        {" ", "."},                       // one character, but it would make texts ambiguous
        {"0", "."},
        {"e", "."},
        {"\xD9", "."},                    // a broken UTF-8 sequence
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim::separatorFor(c.language), c.written) << c.language;
}

TEST(Separator, UnusableSeparatorIsAProgrammingError)
{
    EXPECT_THROW(FormatValue(1.5, ""), std::invalid_argument);
    EXPECT_THROW(FormatRounded(1.5, ",,"), std::invalid_argument);
    EXPECT_THROW(ParseValue("1", "e"), std::invalid_argument);
}

// The process locale does not matter (Qt sets it from LANG).
TEST(Separator, ProcessLocaleWithDecimalCommaChangesNothing)
{
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    const char* german = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            german = name;
            break;
        }
    }
    if (!german)
        GTEST_SKIP() << "no German locale installed";
    EXPECT_EQ(FormatValue(1.5, "."), "1.5");
    EXPECT_EQ(FormatValue(1.5e-20, "."), "1.5E-20");
    EXPECT_EQ(ParseValue("1.5", "."), 1.5L);
    EXPECT_EQ(ParseValue("1,5", ","), 1.5L);
    EXPECT_THROW(ParseValue("1,5", "."), ConvertError);
    std::setlocale(LC_ALL, previous.c_str());
}

// ------------------------------------------------------------------ round trip

int significantDigits(const std::string& text, const std::string& separator)
{
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, separator.size(), separator) == 0) {
            i += separator.size() - 1;
            continue;
        }
        if (text[i] == 'E')
            break;
        if (text[i] >= '0' && text[i] <= '9')
            digits += text[i];
    }
    const auto first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return 0;
    const auto last = digits.find_last_not_of('0');
    // Leading zeros and the trailing zeros of an integer text are placeholders.
    return static_cast<int>(last - first + 1);
}

// 10^k in the extended arithmetic, by multiplication: the C library of the
// WebAssembly build computes powl only in double, whose range ends near 1e-308.
Extended powerOfTen(int k)
{
    Extended power = 1;
    for (int i = 0; i < (k < 0 ? -k : k); ++i)
        power *= 10;
    return k < 0 ? 1 / power : power;
}

// FormatValue(x) reads back with the same separator, has at most 15
// significant digits and lies within one unit of the 15th digit of x.
void checkRoundTrip(double x, const std::string& separator)
{
    const std::string text = FormatValue(x, separator);
    Extended back = 0;
    try {
        back = ParseValue(text, separator);
    } catch (const ConvertError& error) {
        ADD_FAILURE() << error.what() << " for x = " << std::hexfloat << x;
        return;
    }
    EXPECT_LE(significantDigits(text, separator), 15) << text;
    if (text.find(separator) != std::string::npos) {  // no trailing zeros after it
        const std::string mantissa = text.substr(0, text.find('E'));
        EXPECT_NE(mantissa.back(), '0') << text;
    }
    if (x == 0) {
        EXPECT_EQ(back, 0) << text;
        return;
    }
    // |x| = 0.d1d2... x 10^E, so 10^(E-1) <= |x| < 10^E; the 15th digit
    // counts 10^(E-15). E is found by comparison: a logarithm in double
    // (all that WebAssembly's C library has) rounds -309 + 8e-16 to -309.
    const Extended magnitude = sim::extendedAbs(Extended{x});
    int exponent = static_cast<int>(std::floor(std::log10(std::fabs(x)))) + 1;
    while (powerOfTen(exponent) <= magnitude)
        ++exponent;
    while (powerOfTen(exponent - 1) > magnitude)
        --exponent;
    const Extended unit = powerOfTen(exponent - 15);
    EXPECT_LE(sim::extendedAbs(back - Extended{x}), unit)
        << "x = " << std::hexfloat << x << " text " << text;
    EXPECT_EQ(sim::extendedSignBit(back), std::signbit(x)) << text;
}

std::vector<double> specialDoubles()
{
    std::vector<double> values = {0.0,
                                  -0.0,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  DBL_MIN,
                                  -DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::nextafter(DBL_MAX, 0.0),
                                  std::nextafter(DBL_MIN, 0.0),
                                  std::nextafter(DBL_MIN, 1.0)};
    // Around every power of ten in the double range.
    for (int k = -323; k <= 308; ++k) {
        const double p = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        values.push_back(p);
        values.push_back(std::nextafter(p, 0.0));
        values.push_back(std::nextafter(p, DBL_MAX));
        values.push_back(-p);
    }
    return values;
}

TEST(RoundTrip, SpecialDoubles)
{
    for (const auto& separator : separators)
        for (const double x : specialDoubles())
            checkRoundTrip(x, separator);
}

TEST(RoundTrip, RandomBitPatterns)
{
    std::mt19937_64 random(20240601);
    int checked = 0;
    while (checked < 40000) {
        const double x = fromBits(random());
        if (!std::isfinite(x))
            continue;
        checkRoundTrip(x, separators[checked % separators.size()]);
        ++checked;
    }
}

TEST(RoundTrip, Subnormals)
{
    std::mt19937_64 random(4711);
    for (int i = 0; i < 5000; ++i) {
        // Exponent field 0, random sign and fraction.
        const std::uint64_t bits = random() & 0x800FFFFFFFFFFFFFull;
        checkRoundTrip(fromBits(bits), separators[i % separators.size()]);
    }
    for (std::uint64_t fraction = 1; fraction < (1ull << 52); fraction <<= 1)
        checkRoundTrip(fromBits(fraction), decimalComma);
}

TEST(RoundTrip, DecimalTextsOfTheDisplays)
{
    // Values of the size the program shows: volts, amperes, watts, ohms.
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> value(-1000, 1000);
    for (int i = 0; i < 20000; ++i) {
        const double x = value(random);
        checkRoundTrip(x, separators[i % separators.size()]);
        const std::string rounded = FormatRounded(x, decimalComma);
        EXPECT_NO_THROW(ParseValue(rounded, decimalComma)) << rounded;
    }
}

}  // namespace
