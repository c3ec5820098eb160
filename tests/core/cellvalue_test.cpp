// Converting a cell's text to its value must give exactly what atof gives.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "diagram/CellValues.h"
#include "tests/support/Rounds.h"

namespace {

// Compares CellValue with atof bit for bit through memcmp, so a sign difference such as -0 against
// +0, or an error in the last bit, fails. A NaN result is checked with isnan alone, because memcmp
// would also compare the sign and payload bits, which only need to be some NaN.
void ExpectSameAsAtof(const std::string& text) {
    const double expected = std::atof(text.c_str());
    const double actual = CellValue(text.c_str());
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << text;
    } else {
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(double)), 0)
            << "'" << text << "': atof " << expected << ", CellValue " << actual;
    }
}

}  // namespace

// The texts cover the tricky inputs. Empty and non-numeric text reads as 0. Trailing junk stops
// the read: "12abc" gives 12 and "10:05" gives 10. There are also signed zero, leading whitespace,
// a comma that ends the number, exponents with no digits, hexadecimal, infinities and NaN, values
// that must round, and 2^53+1, a halfway case that rounds to 2^53. The list ends with overflow to
// infinity, the smallest subnormal and two non-ASCII bytes.
TEST(CellValueTest, MatchesAtofOnTheAwkwardCases) {
    for (const char* text : {"",
                             "abc",
                             "12abc",
                             "-0",
                             "+5",
                             " \t42",
                             "1,5",
                             "1.5",
                             "1e2",
                             "1E-3",
                             "1e",
                             "1e+",
                             ".5",
                             "5.",
                             ".",
                             "-.",
                             "0x1A",
                             "-0X10",
                             "inf",
                             "-Infinity",
                             "nan",
                             "0.1",
                             "0.3",
                             "123456789012345",
                             "1234567890123456",
                             "12345678901234567890",
                             "0.000000000000000000001",
                             "0.0000000000000000000001",
                             "9007199254740993",
                             "1.7976931348623157e308",
                             "1e400",
                             "4.9e-324",
                             "00000000000000000000001.5",
                             "3.14159265358979",
                             "10:05",
                             "--1",
                             "+-1",
                             "1.2.3",
                             "\xd0\x96"}) {
        // Each literal becomes a std::string, so the empty literal is tested as an empty text and
        // not as a null pointer.
        ExpectSameAsAtof(text);
    }
}

TEST(CellValueTest, MatchesAtofOnRandomDecimals) {
    // Every failure message then carries the seed note, so a failing random text can be
    // reproduced.
    SCOPED_TRACE(SeedNote(12345));
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int> digits(1, 18);
    std::uniform_int_distribution<int> digit(0, 9);
    // The number of rounds comes from Rounds, so it can be scaled without editing the test.
    for (int i = 0; i < Rounds(200000); ++i) {
        std::string text = (rng() & 1) ? "-" : "";
        // The integer part has 0 to 17 digits. With 0 digits and no point, the text is "" or "-",
        // and both read as 0.
        const int intDigits = digits(rng) - 1;
        for (int k = 0; k < intDigits; ++k)
            text += static_cast<char>('0' + digit(rng));
        if (rng() & 1) {
            text += '.';
            // The fraction has 5 to 22 digits, so many texts have more than 17 significant digits
            // and test correct rounding rather than exact values.
            const int frac = digits(rng) + 4;
            for (int k = 0; k < frac; ++k)
                text += static_cast<char>('0' + digit(rng));
        }
        ExpectSameAsAtof(text);
    }
}

TEST(CellValueTest, MatchesAtofOnExponentsHexFormsAndLongMantissas) {
    std::mt19937_64 rng(271828);
    // The pieces are joined at random, which gives hex floats with p exponents, stray signs,
    // embedded whitespace and half-formed exponents that a hand-written list would miss.
    const char* const pieces[] = {"0", "1", "7", "9", ".", "e",  "E",  "+",  "-",  "x",       "X",
                                  "p", "P", "a", "f", " ", "\t", "0x", "1e", "e-", "12345678"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 30);
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int k = length(rng); k > 0; --k)
            text += pieces[piece(rng)];
        ExpectSameAsAtof(text);
    }
}

TEST(CellValueTest, ABoundedTextEndsWhereItsLengthSays) {
    // The text [p, p + n) reads as the first n bytes alone, whatever follows them.
    const std::string text = "  -12.5e3x0x1p4";
    // The loop cuts the text at every length from 0 to its full size. For example, n=7 gives "
    // -12.5" (-12.5), n=8 gives "  -12.5e" (still -12.5, because a bare e is not taken), and n=9
    // gives "  -12.5e3" (-12500).
    for (std::size_t n = 0; n <= text.size(); ++n) {
        const std::string prefix = text.substr(0, n);
        EXPECT_EQ(CellValue(text.data(), n), std::atof(prefix.c_str())) << "'" << prefix << "'";
    }
    // A NUL byte ends the text as it ends atof's.
    EXPECT_EQ(CellValue("1.5\0e3", 6), 1.5);
    // Read past the NUL, the bytes would form a hexadecimal value (0x1p4 is 16), so a result of 0
    // shows that the NUL stopped the read.
    EXPECT_EQ(CellValue("0\0x1p4", 6), 0.0);
    const std::string longText = std::string(100, ' ') + "0x1.8p3";
    // A hex fraction after 100 spaces: 0x1.8p3 is 1.5 times 2^3, which is 12. This checks a long
    // bounded text whose number starts late.
    EXPECT_EQ(CellValue(longText.data(), longText.size()), 12.0);
}

// Under a locale whose decimal separator is a comma, or whose case rules differ, values stay
// those of the C locale: the viewer's toolkit sets the user's locale.
TEST(CellValueTest, ReadsAsTheCLocaleInEveryLocale) {
    std::vector<std::string> texts = {"1.25e1",
                                      "12.5",
                                      "1234567890123456.5",
                                      "0x1.8p3",
                                      "-0X.8P1",
                                      "INF",
                                      "nan",
                                      "1,5",
                                      ".5E-1",
                                      "1e",
                                      "0.1000000000000000055511151231257827",
                                      "1.5 ",
                                      "  -3.25",
                                      "12abc",
                                      "\xc4\xb1nf"};
    std::mt19937_64 rng(31415);
    for (int i = 0; i < 2000; ++i) {
        // The random texts look like "<0..99999>.<up to 20 digits>e<-20..19>". rng() returns 64
        // bits, so its decimal form has up to 20 digits.
        texts.push_back(std::to_string(rng() % 100000) + "." + std::to_string(rng()) + "e" +
                        std::to_string(static_cast<int>(rng() % 40) - 20));
    }
    // The expected values are computed before any setlocale call here, so they come from the
    // locale the process started with.
    std::vector<double> expected;
    for (const std::string& t : texts)
        expected.push_back(std::atof(t.c_str()));
    // The result is copied into a std::string because the next setlocale call may overwrite the
    // buffer that the returned pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // The German and French locales use a comma as the decimal separator. The Turkish locale maps
    // the letter i differently between cases, which matters when "inf" and "nan" are matched
    // without regard to case.
    for (const char* locale : {"de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr)
            << locale << " is not installed (scripts/setup-deps generates it)";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const double v = CellValue(texts[i].c_str());
            EXPECT_EQ(std::memcmp(&v, &expected[i], sizeof v), 0)
                << locale << ", '" << texts[i] << "': " << v << " instead of " << expected[i];
        }
    }
    // Restores the starting locale, so later tests and their atof results are not affected.
    std::setlocale(LC_ALL, saved.c_str());
}
