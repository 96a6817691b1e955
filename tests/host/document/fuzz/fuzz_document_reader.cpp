// The document reader under the fuzzer: both passes on every input. The
// quick pass may accept only what the checking pass accepts, and must then
// give the same Document; it may refuse (a limit passed) only what the
// checking pass refuses; every refusal names something. Any other outcome,
// or a fault the sanitizers see, stops the run.
//
// Each input also makes a document of its own whose numbers are long: the
// input's bytes give their digits (20 to 800 of them, leading zeros
// among them), the place of the point and an exponent that reaches the
// ends of the double range, and both passes must read them alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/document/document_build.h"
#include "host/document/document_json.h"
#include "host/document/document_stream.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "document reader: %s\n", what);
    std::abort();
}

bool SameDocument(const host::Document& a, const host::Document& b) {
    if (a.name != b.name || a.rows != b.rows || a.columns != b.columns || a.hResolution != b.hResolution ||
        a.vResolution != b.vResolution || a.offersPathCount != b.offersPathCount ||
        a.offersPathData != b.offersPathData || a.paths.size() != b.paths.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.paths.size(); ++i) {
        if (a.paths[i].name != b.paths[i].name || a.paths[i].records != b.paths[i].records) return false;
    }
    return true;
}

// Takes the input's bytes in turn, from the start again once they run out
// (zeros for an empty input).
class ByteSource {
public:
    ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    unsigned Next() { return size_ == 0 ? 0 : data_[at_++ % size_]; }
    unsigned Below(unsigned bound) { return (Next() | Next() << 8) % bound; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A JSON number of 20 to 800 digits. A coordinate sometimes has an
// exponent near either end of the double range; a size or a resolution
// stays positive and of a size a document can have.
std::string LongNumber(ByteSource& bytes, bool coordinate) {
    std::string number;
    if (coordinate && bytes.Next() % 4 == 0) number.push_back('-');
    const unsigned digits = 20 + bytes.Below(781);
    const unsigned leadingZeros = bytes.Next() % 3 == 0 ? bytes.Below(digits) : 0;
    std::string all;
    for (unsigned i = 0; i < digits; ++i) all.push_back(i < leadingZeros ? '0' : static_cast<char>('0' + bytes.Next() % 10));
    // The integer part is 0, or one to three digits.
    const unsigned point = leadingZeros > 0 ? 0 : bytes.Below(4);
    if (point == 0) {
        number += "0." + all;
    } else {
        if (all[0] == '0') all[0] = '1';
        number += all.substr(0, point) + "." + all.substr(point);
    }
    const unsigned kind = bytes.Next() % 16;
    if (coordinate && kind == 0) {
        number += "e" + std::to_string(static_cast<int>(bytes.Below(60)) - 330 - static_cast<int>(leadingZeros));
    } else if (coordinate && kind == 1) {
        number += "E+" + std::to_string(300 + bytes.Below(15));
    } else if (kind < 6) {
        number += "e" + std::to_string(static_cast<int>(bytes.Below(5)) - 2);
    }
    return number;
}

// A good document but for what its long numbers make of it.
std::string LongNumberDocument(const std::uint8_t* data, std::size_t size) {
    ByteSource bytes(data, size);
    std::string knots;
    for (int k = 0; k < 3; ++k) {
        knots += std::string(k ? ", " : "") + "{\"anchor\": [" + LongNumber(bytes, true) + ", " +
                 LongNumber(bytes, true) + "], \"in\": [" + LongNumber(bytes, true) + ", " + LongNumber(bytes, true) +
                 "]}";
    }
    // A whole number of rows written with a long fraction of zeros.
    const std::string rows = std::to_string(1 + bytes.Below(32767)) + "." + std::string(20 + bytes.Below(781), '0');
    return "{\"name\": \"N.PSD\", \"rows\": " + rows + ", \"columns\": 100, \"resolution\": " +
           LongNumber(bytes, false) + ", \"paths\": [{\"name\": \"P\", \"subpaths\": [{\"closed\": true, \"knots\": [" +
           knots + "]}]}]}";
}

// Both passes of text. ownForm: the text is in the form the quick pass
// reads itself, so it must accept whatever the checking pass accepts.
void CheckBothPasses(std::string_view text, bool ownForm) {
    host::Document quick;
    std::string refusal;
    const host::StreamOutcome outcome = host::StreamDocumentText(text, &quick, &refusal);
    const bool quickRead = outcome == host::StreamOutcome::Read;
    const bool quickRefused = outcome == host::StreamOutcome::Refused;
    host::DocumentDescription description;
    host::Document checked;
    std::string error;
    const bool checkedRead =
        host::ParseDocumentJson(text, &description, &error) && host::BuildDocument(description, &checked, &error);
    if (quickRead && !checkedRead) Fail("the quick pass accepts a document the checking pass refuses");
    if (quickRefused && checkedRead) Fail("the quick pass refuses a document the checking pass accepts");
    if (quickRefused && refusal.empty()) Fail("a refusal of the quick pass without a reason");
    if (ownForm && checkedRead && !quickRead) Fail("the quick pass leaves a document of its own form unread");
    if (quickRead && !SameDocument(quick, checked)) Fail("the two passes read different documents");
    if (!checkedRead && error.empty()) Fail("a refusal without a reason");
    host::Document either;
    std::string parseError;
    if (host::ParseDocument(text, &either, &parseError) != checkedRead) Fail("ParseDocument disagrees");
    // A limit passed is told as the quick pass finds it; the checking pass
    // may name a problem before that place, which the quick pass had not
    // looked at yet.
    if (!checkedRead && parseError != (quickRefused ? refusal : error)) Fail("ParseDocument refuses with another reason");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckBothPasses(std::string_view(reinterpret_cast<const char*>(data), size), false);
    CheckBothPasses(LongNumberDocument(data, size), true);
    return 0;
}
