// Inflating with zlib's stream interface, a piece at a time, so that the
// limit is checked before the text grows past it.
#include "host/svg/gzip_text.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace host::svg {

namespace {

constexpr std::size_t PIECE_BYTES = 1 << 16;

// Ends the stream on every road out.
class Inflater {
public:
    Inflater() : ok_(inflateInit2(&stream_, 16 + MAX_WBITS) == Z_OK) {}  // 16: gzip wrapping only
    ~Inflater() {
        if (ok_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ok() const { return ok_; }
    z_stream* stream() { return &stream_; }

private:
    z_stream stream_{};
    bool ok_;
};

}  // namespace

bool Gunzip(std::string_view bytes, std::size_t maxBytes, std::string* text, std::string* error) {
    std::string inflated;
    std::size_t offset = 0;
    // Each member of a multi-member file in turn, as gunzip reads them.
    while (offset < bytes.size()) {
        Inflater inflater;
        if (!inflater.ok()) {
            *error = "compressed (gzip): zlib could not start";
            return false;
        }
        z_stream* stream = inflater.stream();
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            const std::size_t input = std::min<std::size_t>(bytes.size() - offset, UINT_MAX);
            stream->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
            stream->avail_in = static_cast<uInt>(input);
            const std::size_t before = inflated.size();
            inflated.resize(before + PIECE_BYTES);
            stream->next_out = reinterpret_cast<Bytef*>(inflated.data() + before);
            stream->avail_out = PIECE_BYTES;
            status = inflate(stream, Z_NO_FLUSH);
            inflated.resize(before + PIECE_BYTES - stream->avail_out);
            offset += input - stream->avail_in;
            if (status == Z_BUF_ERROR && stream->avail_in == 0 && offset == bytes.size()) {
                *error = "compressed (gzip): the data end before the compressed stream does";
                return false;
            }
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) {
                *error = std::string("compressed (gzip): ") + (stream->msg != nullptr ? stream->msg : "bad data") +
                         " at byte " + std::to_string(offset);
                return false;
            }
            if (inflated.size() > maxBytes) {
                *error = "compressed (gzip): inflates to more than " + std::to_string(maxBytes) + " bytes";
                return false;
            }
        }
        // What follows a member is another member, or zeros some tools pad with.
        if (bytes.substr(offset).find_first_not_of('\0') == std::string_view::npos) break;
        if (!IsGzip(bytes.substr(offset))) {
            *error = "compressed (gzip): what follows the compressed data at byte " + std::to_string(offset) +
                     " is not gzip data";
            return false;
        }
    }
    *text = std::move(inflated);
    return true;
}

}  // namespace host::svg
