// Compressed drawings: gzip data inflated whole, members one after
// another, and every kind of bad data refused with its reason. Not tested
// here: the drawing inside (import_command_test exports an .svgz file).
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "host/svg/gzip_text.h"

namespace {

// Asking for 16 + MAX_WBITS window bits makes zlib write a gzip header and trailer instead of its
// own. The buffer is sized from deflateBound, so one deflate call with Z_FINISH has to reach
// Z_STREAM_END, and total_out then gives the length to keep.
std::string Gzip(const std::string& text) {
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    std::string out(deflateBound(&stream, text.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST(Gzip, CompressedTextInflatesToItselfMemberAfterMember) {
    std::string drawing = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>";
    // The widths run through 1 to 9, so each element is 28 bytes and the drawing about 560,000,
    // well under the 1 << 24 limit passed below.
    for (int i = 0; i < 20000; ++i) drawing += "<rect width='" + std::to_string(i % 9 + 1) + "' height='1'/>";
    drawing += "</svg>";
    const std::string packed = Gzip(drawing);
    ASSERT_TRUE(host::svg::IsGzip(packed));
    EXPECT_FALSE(host::svg::IsGzip(drawing));
    std::string text, error;
    ASSERT_TRUE(host::svg::Gunzip(packed, 1 << 24, &text, &error)) << error;
    EXPECT_EQ(text, drawing);
    // Two members, as cat of two .gz files makes, and padding of zeros.
    ASSERT_TRUE(host::svg::Gunzip(Gzip("<svg>") + Gzip("</svg>") + std::string(8, '\0'), 100, &text, &error))
        << error;
    EXPECT_EQ(text, "<svg></svg>");
}

TEST(Gzip, BadDataAreRefusedWithTheirReason) {
    // 100,000 bytes fit the limit of 1 << 20 but not that of 1000, so only the third case fails by
    // size.
    const std::string packed = Gzip(std::string(100000, 'a'));
    struct BadCase {
        std::string bytes;
        std::size_t limit;
        std::string reason;
    };
    std::string corrupt = packed;
    // The plain gzip header is 10 bytes long, so bytes 12 and 13 lie in the compressed data and
    // the magic number stays intact.
    corrupt[12] = static_cast<char>(corrupt[12] ^ 0x55);
    corrupt[13] = static_cast<char>(corrupt[13] ^ 0xAA);
    const BadCase cases[] = {
        {packed.substr(0, packed.size() / 2), 1 << 20, "the data end before the compressed stream does"},
        {packed + "trailing", 1 << 20, "is not gzip data"},
        {packed, 1000, "inflates to more than 1000 bytes"},
        {corrupt, 1 << 20, "compressed (gzip): "},
        {"\x1F\x8B", 1 << 20, "compressed (gzip): "},
    };
    for (const BadCase& c : cases) {
        std::string text = "untouched", error;
        // The text is filled beforehand to show that a refusal leaves the caller's string alone,
        // even where part of the data inflates well.
        EXPECT_FALSE(host::svg::Gunzip(c.bytes, c.limit, &text, &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(text, "untouched");
    }
}

}  // namespace
