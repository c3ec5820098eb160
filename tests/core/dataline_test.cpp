// The loader's data-line splitter against the general splitter plus atof, on lines made to reach
// every path of it: plain decimals short and long, exponents, hexadecimal forms, signs, points,
// spaces inside fields, runs of delimiters, other bytes, and random bytes after the line's end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "tests/support/DataLineOracle.h"

namespace {

// One field or gap of a random line.
std::string Piece(std::mt19937_64& rng) {
    // The tokens include the delimiters and runs of them, fragments of number syntax, hex
    // prefixes, inf and nan, non-ASCII and control bytes. The NUL is built with an explicit
    // length, because a plain literal would end before it and give an empty token.
    static const std::string_view kTokens[] = {"\t",
                                               ",",
                                               ";",
                                               " ",
                                               ",,",
                                               " ;\t",
                                               "-",
                                               "+",
                                               ".",
                                               "e",
                                               "E-",
                                               "e+3",
                                               "0x",
                                               "0X1p",
                                               "p-2",
                                               "inf",
                                               "nan",
                                               "abc",
                                               "\xd0\x96",
                                               "\xc3",
                                               "\v",
                                               "\r",
                                               std::string_view("\0", 1)};
    std::string s;
    // Cases 0 and 1 share one branch, so half of the pieces are numbers, a quarter are tokens and
    // a quarter are single random bytes.
    switch (rng() % 4) {
        case 0:
        case 1: {
            // A number: a sign, up to 24 digits around a point.
            if (rng() % 4 == 0)
                s += "-+"[rng() % 2];
            // Once in three draws the digit count can reach 24, otherwise at most 8. This way,
            // mantissas too long to be exact still appear, without crowding out short ones.
            const int before = static_cast<int>(rng() % (rng() % 3 == 0 ? 25 : 9));
            for (int k = 0; k < before; ++k)
                s += static_cast<char>('0' + rng() % 10);
            if (rng() % 2) {
                s += '.';
                const int after = static_cast<int>(rng() % (rng() % 3 == 0 ? 25 : 9));
                for (int k = 0; k < after; ++k)
                    s += static_cast<char>('0' + rng() % 10);
            }
            break;
        }
        case 2: {
            s.assign(kTokens[rng() % std::size(kTokens)]);
            break;
        }
        default:
            // Any byte from 0 to 255 can appear, NUL included, so fields can hold bytes that no
            // token list names.
            s += static_cast<char>(rng() % 256);
            break;
    }
    return s;
}

}  // namespace

TEST(DataLineTest, SplitsAsTheGeneralSplitterAndReadsAsAtof) {
    std::mt19937_64 rng(20261213);
    const std::string tail = "0123456789.,;\t -+e";
    for (int i = 0; i < 200000; ++i) {
        std::string line;
        // A line has from 0 to 11 pieces, so empty lines are tested too.
        for (int k = static_cast<int>(rng() % 12); k > 0; --k)
            line += Piece(rng);
        // The limit runs from 1 to 10 and is passed the same way to the oracle and to the splitter
        // under test.
        const int limit = 1 + static_cast<int>(rng() % 10);
        // The padding the reader promises, holding bytes that would continue a number or a field.
        std::string after(32, '\0');
        for (char& c : after)
            c = rng() % 2 ? tail[rng() % tail.size()] : static_cast<char>(rng() % 256);
        const DataLineResult expected = ExpectedDataLine(line, limit);
        const DataLineResult padded = ActualDataLine(line, limit, after);
        // ASSERT stops at the first line that differs, so one error does not produce thousands of
        // failures.
        ASSERT_EQ(DataLineDifference(padded, expected), "")
            << "line '" << line << "', limit " << limit << ", padded";
        // Empty padding: the line has to split the same way when nothing follows it.
        const DataLineResult bare = ActualDataLine(line, limit, {});
        ASSERT_EQ(DataLineDifference(bare, expected), "")
            << "line '" << line << "', limit " << limit << ", no padding";
        // With or without padding, the same decimal forms.
        for (std::size_t j = 0; j < bare.codes.size(); ++j) {
            const DecimalCode a = padded.codes[j], b = bare.codes[j];
            // A negative decimals count has to match a negative count, and then the mantissas are
            // not compared. Otherwise, both the count and the mantissa must match, so the padding
            // cannot change the decimal form read from a field.
            EXPECT_TRUE(a.decimals < 0 ? b.decimals < 0
                                       : a.decimals == b.decimals && a.mantissa == b.mantissa)
                << "line '" << line << "', field " << j + 1 << ": " << a.mantissa << "/"
                << a.decimals << " and " << b.mantissa << "/" << b.decimals;
        }
    }
}

TEST(DataLineTest, ChosenLines) {
    // These lines target specific paths: integers at 8 to 11 digits, signed zeros, bare points and
    // signs, spaces inside fields, partial hex and exponent forms, a label with spaces, 17-digit
    // values, leading delimiters, empty and blank lines, and vertical tabs and carriage returns
    // around fields.
    const char* const lines[] = {
        "a,1.25e1,2",
        "a\t12345678\t123456789\t1234567890\t12345678901",
        "a;-0;+0;-0.0;0.",
        "a,.5,5.,.,-.,+",
        "a, 1.5 ,2 5,3",
        "a,0x1p4,0X.8,0x,0xg",
        "a,1e,1e+,1e+5x,1.5e-3",
        "label with spaces,1,2",
        "a,12abc,abc12,--1",
        "a,0.1000000000000000055511151231257827",
        "a,1234567890123456.5,123456789012345.6",
        "a,00000000000000000000001.5",
        ",,;\t a,1",
        "",
        " ",
        "1234567890123456,1",
        "a,\t\v1.5\t,\r2",
    };
    for (const char* line : lines) {
        for (int limit = 1; limit <= 8; ++limit) {
            const DataLineResult expected = ExpectedDataLine(line, limit);
            EXPECT_EQ(
                DataLineDifference(ActualDataLine(line, limit, std::string(32, '7')), expected), "")
                << "'" << line << "', limit " << limit;
            EXPECT_EQ(DataLineDifference(ActualDataLine(line, limit, {}), expected), "")
                << "'" << line << "', limit " << limit;
        }
    }
}
