// Reading a document's numbers: every JSON number, of any length, to the
// double strtod gives (the oracle, in the C locale), and both passes of the
// reader building the same records from numbers written in every hard way.
// Not tested here: what a document's values mean once read (the parse and
// records tests).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/document/document_build.h"
#include "host/document/document_generate.h"
#include "host/document/document_json.h"
#include "host/document/document_number.h"
#include "host/document/document_stream.h"
#include "tests/support/hex_text.h"

namespace {

using pq7test::HexFloat;

using host::NumberStatus;

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The reader's answer for the whole of text; a number must take all of it.
struct Reading {
    NumberStatus status;
    double value;
    std::size_t length;
};

// Read twice: as the whole of a text, and followed by more text, where the
// reader has room to look at many characters at once; both must agree.
Reading Read(const std::string& text) {
    double value = -12345;
    const host::NumberResult result = host::ReadDocumentNumber(text.data(), text.data() + text.size(), &value);
    const Reading alone{result.status, value, static_cast<std::size_t>(result.end - text.data())};
    const std::string followed = text + ",0123456789012345678";
    value = -12345;
    const host::NumberResult then = host::ReadDocumentNumber(followed.data(), followed.data() + followed.size(), &value);
    EXPECT_EQ(then.status, alone.status) << text;
    EXPECT_EQ(Bits(value), Bits(alone.value)) << text << ": read " << HexFloat(value) << " followed, " << HexFloat(alone.value) << " alone";
    EXPECT_EQ(static_cast<std::size_t>(then.end - followed.data()), alone.length) << text;
    return alone;
}

// The oracle: strtod over the same text, TooLarge where it overflows.
void ExpectAsStrtod(const std::string& text) {
    const Reading reading = Read(text);
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isinf(expected)) {
        EXPECT_EQ(reading.status, NumberStatus::TooLarge) << text;
        return;
    }
    ASSERT_EQ(reading.status, NumberStatus::Read) << text;
    EXPECT_EQ(reading.length, text.size()) << text;
    EXPECT_EQ(Bits(reading.value), Bits(expected)) << text << ": read " << HexFloat(reading.value) << ", strtod "
                                                   << HexFloat(expected);
}

std::string Zeros(std::size_t count) { return std::string(count, '0'); }

// 1 + 2^-53, exactly: halfway between 1 and the next double.
const std::string HALF_ABOVE_ONE = "1.00000000000000011102230246251565404236316680908203125";
// 2^-1074, the smallest subnormal, exactly (751 significant digits).
std::string SmallestSubnormal() {
    char text[1200];
    std::snprintf(text, sizeof text, "%.760e", std::ldexp(1.0, -1074));
    return text;
}

TEST(DocumentNumber, HardCasesReadToTheNearestDouble) {
    struct Case {
        const char* what;
        std::string text;
        double expected;
    };
    const Case cases[] = {
        {"a half with twenty zeros", "0.50000000000000000000", 0.5},
        {"three quarters with twenty zeros", "0.75000000000000000000", 0.75},
        {"a whole number of twenty digits", "12345678901234567890", 12345678901234567890.0},
        {"digits beyond 2^64 in the fraction", "25.0000000000000000000000000001", 25.0},
        {"eight hundred digits of a third", "0." + std::string(800, '3'), 1.0 / 3},
        {"leading zeros", "0.00000000000000000000000000000000000000000000000000000000000000000000000001", 1e-74},
        {"leading zeros with an exponent", "0.000000000000000000000000000000000000000001e42", 1},
        {"the largest double", "1.7976931348623157e308", 0x1.fffffffffffffp+1023},
        {"rounding down to the largest double", "1.7976931348623158079e308", 0x1.fffffffffffffp+1023},
        {"the smallest normal", "2.2250738585072014e-308", 0x1p-1022},
        {"just below the smallest normal", "2.2250738585072011e-308", 0x0.fffffffffffffp-1022},
        {"the smallest subnormal", "4.9406564584124654e-324", 0x1p-1074},
        {"the smallest subnormal, exactly", SmallestSubnormal(), 0x1p-1074},
        {"just below half the smallest subnormal", "2.4703282292062327e-324", 0},
        {"just above half the smallest subnormal", "2.4703282292062328e-324", 0x1p-1074},
        {"a subnormal", "1e-320", 0x0.00000000007e8p-1022},
        {"far below every subnormal", "1e-400", 0},
        {"far below, negative", "-1e-400", -0.0},
        {"halfway: ties to even, down", "9007199254740993", 9007199254740992.0},
        {"halfway: ties to even, up", "9007199254740995", 9007199254740996.0},
        {"just above halfway, in the 40th digit", "9007199254740993.00000000000000000000001", 9007199254740994.0},
        {"halfway above one", HALF_ABOVE_ONE, 1.0},
        {"above halfway by 10^-800", HALF_ABOVE_ONE + Zeros(745) + "1", 1.0 + 0x1p-52},
        {"below halfway by 10^-800", "1.000000000000000111022302462515654042363166809082031249" + std::string(745, '9'),
         1.0},
        {"no exact power of ten", "1e23", 1e23},
        {"an exponent with a plus and leading zeros", "5E+0003", 5000},
        {"negative zero", "-0", -0.0},
        {"zero with a huge exponent", "0e99999999999999999999", 0},
    };
    for (const Case& c : cases) {
        const Reading reading = Read(c.text);
        ASSERT_EQ(reading.status, NumberStatus::Read) << c.what;
        EXPECT_EQ(reading.length, c.text.size()) << c.what;
        EXPECT_EQ(Bits(reading.value), Bits(c.expected))
            << c.what << ": read " << HexFloat(reading.value) << ", expected " << HexFloat(c.expected);
        ExpectAsStrtod(c.text);
    }
}

TEST(DocumentNumber, BeyondTheLargestDoubleIsTooLarge) {
    const std::string cases[] = {"1.7976931348623159e308", "1e309", "-1e400", "1" + Zeros(400),
                                 "0.001e99999999999999999999", "123e+400"};
    for (const std::string& text : cases) {
        EXPECT_EQ(Read(text).status, NumberStatus::TooLarge) << text;
    }
}

// What is no number, and where a number stops: the caller checks what
// follows it.
TEST(DocumentNumber, OnlyJsonNumbersAreRead) {
    for (const char* text : {"", "-", "+1", ".5", "1.", "1.e5", "1e", "1e+", "-a", "inf", "NaN", " 1"}) {
        EXPECT_EQ(Read(text).status, NumberStatus::NotNumber) << text;
    }
    struct Stop {
        const char* text;
        std::size_t length;
    };
    for (const Stop s : {Stop{"01", 1}, Stop{"1.5x", 3}, Stop{"-0.25]", 5}, Stop{"7e3,", 3}, Stop{"12 ", 2}, Stop{"0x10", 1},
                       // the characters either side of the digits
                       Stop{"12:", 2}, Stop{"1.5:", 3}, Stop{"3/", 1}, Stop{"0.7/", 3}}) {
        const Reading reading = Read(s.text);
        EXPECT_EQ(reading.status, NumberStatus::Read) << s.text;
        EXPECT_EQ(reading.length, s.length) << s.text;
    }
}

// Seeded random doubles of every exponent, each written exactly (hundreds
// of digits), shortest, and with digits cut or added, and random strings of
// 20 to 800 digits at random exponents: the reader agrees with strtod.
// A seeded source of 64-bit numbers (splitmix64).
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t operator()() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_;
};

// A number as documents are written, of every shape the quick paths tell
// apart: 1 to 9 integer digits ("0" alone among them), 0 to 9 fraction
// digits, either sign, now and then an exponent.
std::string ShortNumber(Random& next) {
    std::string number = next() % 2 == 0 ? "-" : "";
    const int integerDigits = 1 + static_cast<int>(next() % 9);
    for (int d = 0; d < integerDigits; ++d) {
        number.push_back(static_cast<char>('0' + (d == 0 && integerDigits > 1 ? 1 + next() % 9 : next() % 10)));
    }
    const int fractionDigits = static_cast<int>(next() % 10);
    if (fractionDigits > 0) number.push_back('.');
    for (int d = 0; d < fractionDigits; ++d) number.push_back(static_cast<char>('0' + next() % 10));
    if (next() % 8 == 0) number += "e" + std::to_string(static_cast<int>(next() % 40) - 20);
    return number;
}

TEST(DocumentNumber, RandomNumbersOfEveryLengthReadAsStrtodReadsThem) {
    Random next(0x5EED0123456789ull);
    char text[1200];
    for (int i = 0; i < 3000; ++i) {
        double value;
        const std::uint64_t bits = next();
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value)) continue;
        std::snprintf(text, sizeof text, "%.17g", value);
        ExpectAsStrtod(text);
        std::snprintf(text, sizeof text, "%.*e", static_cast<int>(next() % 800), value);
        ExpectAsStrtod(text);
    }
    // Short numbers, as documents mostly hold them: up to 15 digits, with
    // and without a fraction, of either sign.
    for (int i = 0; i < 3000; ++i) {
        const double value = static_cast<double>(static_cast<std::int64_t>(next() % 2000000000000001ull) - 1000000000000000ll) /
                             static_cast<double>(1ull << (next() % 20));
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(next() % 9), value);
        ExpectAsStrtod(text);
    }
    for (int i = 0; i < 20000; ++i) ExpectAsStrtod(ShortNumber(next));
    for (int i = 0; i < 3000; ++i) {
        const std::size_t length = 20 + next() % 781;
        std::string digits;
        for (std::size_t d = 0; d < length; ++d) digits.push_back(static_cast<char>('0' + next() % 10));
        if (digits[0] == '0') digits[0] = '1';
        const std::size_t point = next() % length;
        std::string number = digits.substr(0, point + 1) + "." + digits.substr(point + 1);
        if (number.back() == '.') number.pop_back();
        const int exponent = static_cast<int>(next() % 700) - 350 - static_cast<int>(point);
        ExpectAsStrtod(number + "e" + std::to_string(exponent));
        // Halfway cases: a double's exact expansion with its next digit 5.
        double value;
        const std::uint64_t bits = next() & 0x7FEFFFFFFFFFFFFFull;
        std::memcpy(&value, &bits, sizeof value);
        std::snprintf(text, sizeof text, "%.800e", value);
        std::string exact = text;
        const std::size_t e = exact.find('e');
        std::string mantissa = exact.substr(0, e);
        while (mantissa.back() == '0') mantissa.pop_back();
        ExpectAsStrtod(mantissa + "5" + exact.substr(e));
        ExpectAsStrtod(mantissa + "4" + std::string(30, '9') + exact.substr(e));
    }
}

// A coordinate read at once is the PathCoord of the number read the long
// way, on every image size's axis, with the same end; and the common
// numbers are read at once.
TEST(DocumentNumber, ShortCoordinatesReadAsTheLongWayReadsThem) {
    Random next(0xC00AD5ull);
    const std::int64_t sizes[] = {1, 3, 7, 100, 333, 1000, 4095, 32767};
    for (const std::int64_t size : sizes) {
        const host::PathCoordAxis axis = host::MakePathCoordAxis(size);
        for (int i = 0; i < 20000; ++i) {
            const std::string number = ShortNumber(next);
            const std::string text = number + ", 1234567890123456]";
            std::int32_t coord = 0;
            const char* end = host::ReadShortCoordinate(text.data(), text.data() + text.size(), axis, &coord);
            if (end == nullptr) continue;
            double pixels = 0;
            const host::NumberResult read = host::ReadDocumentNumber(text.data(), text.data() + text.size(), &pixels);
            ASSERT_EQ(read.status, NumberStatus::Read) << number;
            EXPECT_EQ(end, read.end) << number;
            EXPECT_EQ(std::optional<std::int32_t>(coord), host::PixelsToPathCoord(pixels, size))
                << number << " / " << size;
        }
        // Quarters of the image's size: PathCoords of whole multiples of
        // 2^22, far from any half.
        for (const int quarters : {-3, 0, 1, 6}) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f, 1234567890123456]", static_cast<double>(size) * quarters / 4);
            std::int32_t coord = 0;
            EXPECT_NE(host::ReadShortCoordinate(text, text + std::strlen(text), axis, &coord), nullptr) << text;
            EXPECT_EQ(coord, quarters * (1 << 22)) << text;
        }
    }
}

// ---- Both passes ----------------------------------------------------------------

// A number's text as sign, significant digits and the power of ten of the
// place before the first: value = sign 0.d1d2... x 10^point.
struct Decimal {
    bool negative = false;
    std::string digits;
    long point = 0;
};

Decimal Decompose(const std::string& number) {
    Decimal d;
    std::size_t at = 0;
    if (number[at] == '-') {
        d.negative = true;
        ++at;
    }
    long integerDigits = 0;
    bool inFraction = false;
    long exponent = 0;
    for (; at < number.size(); ++at) {
        const char c = number[at];
        if (c == '.') {
            inFraction = true;
        } else if (c == 'e' || c == 'E') {
            exponent = std::strtol(number.c_str() + at + 1, nullptr, 10);
            break;
        } else {
            if (!inFraction) ++integerDigits;
            d.digits.push_back(c);
        }
    }
    long point = integerDigits;
    std::size_t first = 0;
    while (first < d.digits.size() && d.digits[first] == '0') {
        ++first;
        --point;
    }
    d.digits.erase(0, first);
    d.point = point + exponent;
    return d;
}

// The same value written otherwise, chosen by form: with trailing zeros,
// behind leading zeros, as an integer with an exponent, or padded with both.
std::string Rewrite(const std::string& number, std::uint64_t form, std::size_t padding) {
    const Decimal d = Decompose(number);
    if (d.digits.empty()) return (d.negative ? "-0." : "0.") + Zeros(padding);
    const std::string sign = d.negative ? "-" : "";
    switch (form % 4) {
    case 0:  // 0.000ddd000e(point + zeros)
        return sign + "0." + Zeros(padding % 50) + d.digits + Zeros(padding) + "e" +
               std::to_string(d.point + static_cast<long>(padding % 50));
    case 1:  // ddd000e(point - digits - zeros)
        return sign + d.digits + Zeros(padding) + "E" +
               std::to_string(d.point - static_cast<long>(d.digits.size() + padding));
    case 2:  // positional, with the fraction padded with zeros
        if (d.point <= 0) return sign + "0." + Zeros(static_cast<std::size_t>(-d.point)) + d.digits + Zeros(padding);
        if (static_cast<std::size_t>(d.point) >= d.digits.size()) {
            return sign + d.digits + Zeros(static_cast<std::size_t>(d.point) - d.digits.size()) + "." +
                   Zeros(padding + 1);
        }
        return sign + d.digits.substr(0, static_cast<std::size_t>(d.point)) + "." +
               d.digits.substr(static_cast<std::size_t>(d.point)) + Zeros(padding);
    default:  // d.ddd000e+(point - 1)
        return sign + d.digits.substr(0, 1) + "." + d.digits.substr(1) + Zeros(padding) + (d.point >= 1 ? "e+" : "e") +
               std::to_string(d.point - 1);
    }
}

// Every number outside the strings of text rewritten by rewrite.
template <typename Rewriter>
std::string RewriteNumbers(const std::string& text, Rewriter rewrite) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '"') {
            std::size_t close = at + 1;
            while (text[close] != '"') close += text[close] == '\\' ? 2 : 1;
            out.append(text, at, close + 1 - at);
            at = close + 1;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t stop = at + 1;
            while (stop < text.size() && std::strchr("0123456789.eE+-", text[stop]) != nullptr) ++stop;
            out += rewrite(text.substr(at, stop - at));
            at = stop;
        } else {
            out.push_back(c);
            ++at;
        }
    }
    return out;
}

void ExpectSameDocuments(const host::Document& a, const host::Document& b, const std::string& what) {
    EXPECT_EQ(a.rows, b.rows) << what;
    EXPECT_EQ(a.columns, b.columns) << what;
    EXPECT_EQ(a.hResolution, b.hResolution) << what;
    EXPECT_EQ(a.vResolution, b.vResolution) << what;
    ASSERT_EQ(a.paths.size(), b.paths.size()) << what;
    for (std::size_t i = 0; i < a.paths.size(); ++i) EXPECT_EQ(a.paths[i].records, b.paths[i].records) << what << i;
}

// Both passes of one text: each accepts it, and they build the same records.
host::Document ReadBothWays(const std::string& text, const std::string& what) {
    host::Document quick;
    host::Document checked;
    host::DocumentDescription description;
    std::string error;
    EXPECT_TRUE(host::ParseDocumentJson(text, &description, &error) &&
                host::BuildDocument(description, &checked, &error))
        << what << ": " << error;
    EXPECT_TRUE(host::StreamDocumentText(text, &quick)) << what;
    ExpectSameDocuments(quick, checked, what + " (quick against checking)");
    return checked;
}

// Generated documents whose every number is written again in a long form
// of the same value: both passes read them to the records of the document
// as first written.
TEST(DocumentNumber, BothPassesBuildTheSameRecordsFromLongNumbers) {
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        host::GenerateOptions options;
        options.paths = 2;
        options.recordsPerPath = 40;
        options.rows = 300 + static_cast<std::int64_t>(seed) * 77;
        options.columns = 200 + static_cast<std::int64_t>(seed) * 131;
        options.resolution = 72.5 + static_cast<double>(seed);
        options.seed = seed;
        const std::string text = host::WriteDocumentJson(host::GenerateDocument(options));
        const host::Document original = ReadBothWays(text, "as written, seed " + std::to_string(seed));
        std::uint64_t count = seed;
        const std::string rewritten = RewriteNumbers(text, [&](const std::string& number) {
            ++count;
            return Rewrite(number, count, 20 + (count * 7919) % 781);
        });
        const std::string what = "rewritten, seed " + std::to_string(seed);
        ExpectSameDocuments(ReadBothWays(rewritten, what), original, what + " (against the original)");
    }
}

// Points and resolutions of long digit strings that are no short double:
// both passes read them alike, into the records strtod's values give.
TEST(DocumentNumber, BothPassesReadLongCoordinatesAlike) {
    std::uint64_t state = 77;
    auto next = [&state] { return state = state * 6364136223846793005ull + 1442695040888963407ull; };
    auto randomNumber = [&](int whole) {
        std::string number = std::to_string(whole) + ".";
        const std::size_t length = 20 + (next() >> 33) % 781;
        for (std::size_t d = 0; d < length; ++d) number.push_back(static_cast<char>('0' + (next() >> 33) % 10));
        return number;
    };
    for (int round = 0; round < 20; ++round) {
        std::string knots;
        host::SubpathDescription expected;
        for (int k = 0; k < 30; ++k) {
            const std::string x = randomNumber(static_cast<int>((next() >> 33) % 400));
            const std::string y = randomNumber(static_cast<int>((next() >> 33) % 300));
            knots += std::string(k ? ", " : "") + "{\"anchor\": [" + x + ", " + y + "]}";
            host::KnotDescription knot;
            knot.anchor = {std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr)};
            expected.knots.push_back(knot);
        }
        const std::string resolution = randomNumber(96);
        const std::string text = R"({"name": "LONG.PSD", "rows": 300, "columns": 400, "resolution": )" + resolution +
                                 R"(, "paths": [{"name": "P", "subpaths": [{"closed": false, "knots": [)" + knots +
                                 "]}]}]}";
        const host::Document read = ReadBothWays(text, "round " + std::to_string(round));
        host::DocumentDescription description;
        description.name = "LONG.PSD";
        description.rows = 300;
        description.columns = 400;
        description.hResolution = description.vResolution = std::strtod(resolution.c_str(), nullptr);
        host::PathDescription path;
        path.name = "P";
        path.subpaths.push_back(expected);
        description.paths.push_back(path);
        host::Document built;
        std::string error;
        ASSERT_TRUE(host::BuildDocument(description, &built, &error)) << error;
        ExpectSameDocuments(read, built, "round " + std::to_string(round) + " (against strtod's values)");
    }
}

}  // namespace
