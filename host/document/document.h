// A document as the stand-in host holds it in memory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct DocumentPath {
    std::string name;
    // The host's own path records (26 bytes each, big-endian), exactly as
    // the module will read them. No value: the host answers a null handle.
    std::optional<std::vector<std::uint8_t>> records;
};

struct Document {
    std::string name;               // the documentName PStr (at most 255 characters)
    std::int16_t rows = 0;          // imageRows, pixels
    std::int16_t columns = 0;       // imageColumns, pixels
    std::int32_t hResolution = 0;   // FIX pixels per inch
    std::int32_t vResolution = 0;
    std::vector<DocumentPath> paths;
    // Which services the host offers (SERVICE_QUERY answers).
    bool offersPathCount = true;
    bool offersPathData = true;
};

}  // namespace host
