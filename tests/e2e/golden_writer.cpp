// Writes the golden files of the export tests: each document exported
// through the stand-in host and the built module, under the name the tests
// give it, then copied into the golden directory. Run by
// regenerate_golden.sh only.
#include <filesystem>
#include <iostream>
#include <string>

#include "entry/host_records.h"
#include "host/host.h"
#include "platform/commdlg.h"
#include "platform/driver.h"
#include "platform/kernel.h"
#include "tests/support/documents.h"
#include "tests/support/files.h"
#include "tests/support/scripted_driver.h"

namespace {

bool ExportInto(host::Host& host, const host::Document& document, const std::string& exportName,
                const std::string& goldenPath) {
    pq7test::ScratchDirectory directory;
    pq7test::ScriptedDriver driver;
    SetUserDriver(&driver);
    host.SetDocument(document);
    driver.Type(FILEDLG_EDT1, directory.DosName(exportName));
    driver.PressEnter();
    const std::int16_t result = host.Call(SEL_START);
    SetUserDriver(nullptr);
    if (result != RESULT_OK) {
        std::cerr << exportName << ": the export answered " << result << "\n";
        return false;
    }
    std::filesystem::copy_file(directory.PosixName(exportName), goldenPath,
                               std::filesystem::copy_options::overwrite_existing);
    std::cout << "wrote " << goldenPath << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " GOLDEN_DIRECTORY\n";
        return 2;
    }
    const std::string out = argv[1];
    host::Host host;
    std::string error;
    if (!host.Load(PQ7_MODULE_PATH, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    bool ok = ExportInto(host, pq7test::WorkedExample(), "SQUARE.EPS", out + "/square.eps");
    ok = ExportInto(host, pq7test::SegmentForms(), "FORMS.EPS", out + "/forms.eps") && ok;
    return ok ? 0 : 1;
}
