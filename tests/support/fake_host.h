// A small host for unit tests of the export code linked into the test: a
// HostBlock with the abort, progress and service procedures, path data
// behind far pointers, and a log of every call. Unlike the stand-in host it
// can lie (a byteCount larger than the data, a handle whose inner pointer
// moves), which the path walk must survive.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "records.h"

namespace pq7test {

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Makes this host's block the module's current HostBlock.
    void Install();

    // The HostBlock fields.
    void SetSize(INT16 rows, INT16 columns, LONG vResolution, LONG hResolution);
    void SetDocumentName(const std::string& name);
    // Raw access for tests that read what the module wrote.
    std::vector<BYTE>& Block() { return block_; }

    // Paths: records, or no value for a null handle.
    void AddPath(std::optional<std::vector<BYTE>> records);
    // SERVICE_DATA_SIZE answers this for path index (0-based) instead of the
    // true size.
    void ReportSize(std::size_t path, LONG byteCount);
    // Moves the data of path index to a fresh copy, as a host may move a
    // block between two reads: the inner pointer then names the copy, and
    // the old block is no longer reachable through any selector.
    void MoveData(std::size_t path);
    // Every SERVICE_DATA_SIZE answer for path index also moves its data.
    void MoveDataWhenSized(std::size_t path);
    // The far pointer to the inner pointer of path index.
    FARPTR Handle(std::size_t path) const;
    // The native block that holds the data of path index now.
    const std::vector<BYTE>& Data(std::size_t path) const;

    // Which services SERVICE_QUERY says are offered.
    void Offer(INT16 service, bool offered);
    // SERVICE_PATH_COUNT answers this instead of the number of paths.
    void ReportPathCount(INT16 count);

    // "abort", "progress <done> <total>", "query <n>", "path-count",
    // "get-path <n>", "data-size".
    const std::vector<std::string>& Log() const { return log_; }
    HWND Window() const { return window_; }

private:
    struct PathEntry {
        std::optional<std::vector<BYTE>> data;
        std::optional<LONG> reportedSize;
        WORD dataSelector = 0;
        BYTE cell[4] = {};  // the inner far pointer
        WORD cellSelector = 0;
        bool moveWhenSized = false;
    };
    LONG Service(INT16 service, FARPTR p);
    void PointCell(PathEntry& entry);

    std::vector<BYTE> block_;
    WORD blockSelector_ = 0;
    BYTE ownerInfo_[2] = {};
    WORD ownerSelector_ = 0;
    HWND window_ = 0;
    FARPROC abort_ = 0;
    FARPROC progress_ = 0;
    FARPROC service_ = 0;
    std::vector<PathEntry*> paths_;
    std::vector<std::string> log_;
    std::vector<INT16> refused_;
    std::optional<INT16> reportedCount_;
};

}  // namespace pq7test
