// A batch of documents as the farm runs it: the arguments each document's
// own process is started with, and the run's status from theirs.
// Not tested here: the processes themselves and the order of their lines
// (export_batch_test runs the program).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cli/exit_status.h"
#include "host/cli/export_farm.h"

namespace {

using namespace tintorama;

TEST(ExportFarm, EachDocumentRunsAsABatchExportWithTheRunsOptions) {
    CommandLine line;
    line.outputDir = "out";
    line.yes = true;
    line.quiet = true;
    line.plugins = "p";
    line.jobs = 8;
    line.progress = true;
    line.strokes = "outline";
    line.resolution = "300";
    EXPECT_EQ(ChildArguments(line, "-odd.json"),
              (std::vector<std::string>{"export", "--batch", "--output-dir", "out", "--yes", "--quiet", "--strokes",
                                        "outline", "--resolution", "300", "--plugins", "p", "--", "-odd.json"}));
    EXPECT_EQ(WorstStatus({STATUS_OK, STATUS_CANCELLED, STATUS_FAILED}), STATUS_CANCELLED);
    EXPECT_EQ(WorstStatus({}), STATUS_OK);
}

}  // namespace
