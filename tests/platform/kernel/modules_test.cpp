// Loading the module, its exports by name and ordinal, and its compiled
// resources read back through the resource calls. Not tested here: what the
// exports do (tests of the entry and of the arithmetic library).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host_calls.h"
#include "platform/kernel.h"

namespace {

// A real module is loaded for each test and read back through the same calls a host would use:
// header, exports, then resources. The handle from the load is the key to all of them, and the
// fixture frees it once the test is done. The loader tests at the end manage handles themselves,
// because they cover loads that are refused and a handle that is used after its module is freed.
class LoadedModule : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibrary(PQ7_MODULE_PATH);
        // Values below 32 are error codes rather than handles, so the assertion stops the test
        // before its body uses one.
        ASSERT_GE(module_, 32) << DescribePlatformLastError();
    }
    void TearDown() override { FreeLibrary(module_); }
    // Goes through find, load and lock, then copies the bytes out. A resource that is not found
    // gives an empty vector, which the tests use to check for absence.
    std::vector<BYTE> Resource(LPCSTR name, LPCSTR type) {
        HRSRC found = FindResource(module_, name, type);
        if (found == 0) return {};
        const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
        return std::vector<BYTE>(bytes, bytes + SizeofResource(module_, found));
    }
    HINSTANCE module_ = 0;
};

TEST_F(LoadedModule, HeaderNamesTheModule) {
    ModuleInfo info;
    ASSERT_TRUE(GetModuleInfo(module_, &info));
    EXPECT_EQ(info.moduleName, "Pathsq7");
    EXPECT_EQ(info.description, "Vectorsmith export paths Module");
}

TEST_F(LoadedModule, LoadingTwiceSharesTheInstance) {
    HINSTANCE again = LoadLibrary(PQ7_MODULE_PATH);
    EXPECT_EQ(again, module_);
    // This gives back only the second load. The lookup below shows that the first one still keeps
    // the module usable.
    FreeLibrary(again);
    EXPECT_NE(GetProcAddress(module_, "WEP"), nullptr);
}

TEST_F(LoadedModule, ExportsByNameAndOrdinalAgree) {
    // The order is the ordinal order, starting at 1: ENTRYPOINT1 is 1, FIXATAN2 is 7 and
    // ___EXPORTEDSTUB is 31. Moving a name breaks its pairing with the ordinal.
    const char* names[] = {"ENTRYPOINT1", "SAVEASDLG", "WEP",      "FRACSQRT", "FIX2X",    "FRAC2FIX",
                           "FIXATAN2",    "SHORTMUL",  "FIXMUL",   "LONGHYPOT", "FRACMUL", "SHORTHYPOT",
                           "LONGSQRT",    "FIXRATIO",  "FIXSQRT",  "LONG2FIX", "FIX2FRAC", "FRACSIN",
                           "FRACCOS",     "X2FRAC",    "FIX2LONG", "FIXROUND", "FIXDIV",   "FRACDIV",
                           "NUM2COMP",    "LONGMUL",   "FRAC2X",   "X2LONG",   "LONG2X",   "X2FIX",
                           "___EXPORTEDSTUB"};
    for (WORD ordinal = 1; ordinal <= 31; ++ordinal) {
        PROC byName = GetProcAddress(module_, names[ordinal - 1]);
        EXPECT_NE(byName, nullptr) << names[ordinal - 1];
        // MAKEINTRESOURCE carries the number in the pointer argument itself, so one function
        // serves both kinds of lookup.
        EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(ordinal)), byName) << ordinal;
    }
    // One past the last ordinal must find nothing.
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCE(32)), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "LibEntry"), nullptr);
    EXPECT_EQ(GetProcAddress(module_, "MODULE_HEADER"), nullptr);
    // PROC says nothing of the real arguments, so the cast has to match the function's own
    // signature before the call.
    auto wep = reinterpret_cast<INT16 (*)(INT16)>(GetProcAddress(module_, "WEP"));
    EXPECT_EQ(wep(0), 1);
    auto stub = reinterpret_cast<INT16 (*)()>(GetProcAddress(module_, MAKEINTRESOURCE(31)));
    EXPECT_EQ(stub(), 0);
}

TEST_F(LoadedModule, ModuleInformationResourcesHoldTheirExactBytes) {
    // The vector starts as 64 zeros and the 24 known bytes are laid over its front, so the
    // comparison also checks the total length and the 40 zeros that follow.
    std::vector<BYTE> pimi(64, 0);
    const BYTE pimiStart[] = {0x03, 0x00, 'P', 'a', 't', 'h', 's', 0x00, 0x04, 0x00, 0x00, 0x00,
                              0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0xFF, 0xFF, ' ',  ' ',  ' ',  ' '};
    std::memcpy(pimi.data(), pimiStart, sizeof pimiStart);
    EXPECT_EQ(Resource(MAKEINTRESOURCE(1), "PIMI"), pimi);
    std::vector<BYTE> menu(64, 0);
    const BYTE menuStart[] = {0x03, 0x00, 'P', 'a', 't', 'h', 's', '.', '.', '.', 0x00};
    std::memcpy(menu.data(), menuStart, sizeof menuStart);
    EXPECT_EQ(Resource(MAKEINTRESOURCE(1), "_q7em"), menu);
    EXPECT_EQ(Resource(MAKEINTRESOURCE(2), "PIMI"), std::vector<BYTE>{});
    EXPECT_FALSE(Resource(MAKEINTRESOURCE(18000), RT_DIALOG()).empty());
    // A name made of # and decimal digits finds the same resource as the integer id.
    EXPECT_FALSE(Resource("#18000", RT_DIALOG()).empty());
}

TEST_F(LoadedModule, StringTableHoldsEveryText) {
    struct Case {
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {1, "The File exists. Overwrite it?"},
        {2, "Paths"},
        {3, "EPS (*.EPS)|*.EPS|"},
        {17000, "Export paths to file:"},
        {17001, ".eps"},
        {17002, "%%Title: ("},
        {17003, ")"},
        {17004, "%%BoundingBox: "},
        {17005, "%VQ3_Cropmarks: "},
        {17010, "%!PS-Zorvi-2.0 EPSF-1.2"},
        {17011, "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1"},
        {17020, "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0"},
        {17021, "%%ColorUsage: Black&White"},
        {17030, "%%DocumentPreview: None"},
        {17031, "%%EndComments"},
        {17032, "%%EndProlog"},
        {17033, "%%BeginSetup"},
        {17034, "Zorvi_Vectorsmith_1.1 begin"},
        {17035, "n"},
        {17036, "%%EndSetup"},
        {17037, "0.0 0.0 0.0 1.0 k"},
        {17038, "0 i 0 J 0 j 1 w 4 M []0 d"},
        {17039, "%%Note:"},
        {17050, "%%Trailer"},
        {17051, "%%EOF"},
        {18000, "Sorry, path export requires Tintorama 2.5 specific features"},
        {18001, "The document is too big for Vectorsmith's coordinate space"},
    };
    // Collects the ids checked above so that the gap loop can skip them.
    std::vector<UINT> named;
    for (const Case& c : cases) {
        char text[256];
        int length = LoadString(module_, c.id, text, sizeof text);
        EXPECT_EQ(std::string(text), c.text) << c.id;
        // The length leaves out the NUL: "Paths" gives 5.
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.text))) << c.id;
        named.push_back(c.id);
    }
    // No other id from 17000 to 17059 has a string.
    for (UINT id = 17000; id < 17060; ++id) {
        // What remains are the gaps, such as 17006 to 17009, where a string would be one the table
        // above does not know.
        if (std::find(named.begin(), named.end(), id) != named.end()) continue;
        char text[8];
        EXPECT_EQ(LoadString(module_, id, text, sizeof text), 0) << id;
        // The buffer is uninitialised before the call, so an empty string here shows that a
        // missing id still writes the NUL.
        EXPECT_STREQ(text, "");
    }
    // A short buffer gets what fits and a NUL.
    char shortText[4];
    // Four bytes hold three characters and the NUL, and the result counts what was copied, 3, not
    // the full length of 5.
    EXPECT_EQ(LoadString(module_, 2, shortText, sizeof shortText), 3);
    EXPECT_STREQ(shortText, "Pat");
}

TEST(Loader, RefusesWhatIsNoModule) {
    EXPECT_EQ(LoadLibrary("/nonexistent/none.so"), LOADERR_FILE_NOT_FOUND);
    EXPECT_EQ(LoadLibrary(""), LOADERR_FILE_NOT_FOUND);
    // The platform layer is a shared object without a module header.
    EXPECT_EQ(LoadLibrary(PQ7_PLATFORM_PATH), LOADERR_NOT_A_MODULE);
    EXPECT_NE(DescribePlatformLastError(), "");
    // No load in this test returned this handle, so the lookup must give null even for a name that
    // a real module exports.
    EXPECT_EQ(GetProcAddress(0x1234, "WEP"), nullptr);
}

TEST(Loader, RunsTheStartUpAndHonoursItsAnswer) {
    // The file is found, but its start-up declines, so the caller gets an error code below 32 and
    // no instance to free.
    EXPECT_EQ(LoadLibrary(PQ7_REFUSING_MODULE_PATH), LOADERR_INIT_FAILED);
    HINSTANCE module = LoadLibrary(PQ7_ACCEPTING_MODULE_PATH);
    ASSERT_GE(module, 32) << DescribePlatformLastError();
    auto proc = reinterpret_cast<INT16 (*)()>(GetProcAddress(module, MAKEINTRESOURCE(1)));
    ASSERT_NE(proc, nullptr);
    // The 7 shows that the ordinal led to a function in this module that can really be called.
    EXPECT_EQ(proc(), 7);
    // A module without resources has none to find.
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(1), "PIMI"), 0);
    char text[8];
    EXPECT_EQ(LoadString(module, 1, text, sizeof text), 0);
    FreeLibrary(module);
    // This was the only load of the module here, so after the free its handle finds nothing. The
    // pointer in proc must not be called from this point on.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
