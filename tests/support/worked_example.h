// The worked example's output: the 100 x 100 point square and the open
// curve, saved as SQUARE.EPS. Written out here by hand, once, so that the
// tests that pin it do not depend on a regenerated golden file.
#pragma once

#include <string>

namespace pq7test::workedexample {

// The 17 header lines.
inline const std::string HEADER =
    "%!PS-Zorvi-2.0 EPSF-1.2\r\n"
    "%%Creator: Zorvi Tintorama(TM) Pen Path Export 2.0.1\r\n"
    "%%Title: (SQUARE.EPS)\r\n"
    "%%DocumentProcSets: Zorvi_Vectorsmith_1.1 0 0\r\n"
    "%%ColorUsage: Black&White\r\n"
    "%%BoundingBox: 0 0 100 100\r\n"
    "%VQ3_Cropmarks: 0 0 100 100\r\n"
    "%%DocumentPreview: None\r\n"
    "%%EndComments\r\n"
    "%%EndProlog\r\n"
    "%%BeginSetup\r\n"
    "Zorvi_Vectorsmith_1.1 begin\r\n"
    "n\r\n"
    "%%EndSetup\r\n"
    "0.0 0.0 0.0 1.0 k\r\n"
    "0 i 0 J 0 j 1 w 4 M []0 d\r\n"
    "%%Note:\r\n";

// The whole file: the header, the two subpaths and the trailer, 28 lines.
inline const std::string FILE_TEXT = HEADER +
    "25 75 m\r\n"
    "75 75 L\r\n"
    "75 25 L\r\n"
    "25 25 L\r\n"
    "25 75 L\r\n"
    "n\r\n"
    "0 50 m\r\n"
    "12.5 75 87.5 25 100 50 c\r\n"
    "N\r\n"
    "%%Trailer\r\n"
    "%%EOF\r\n";

}  // namespace pq7test::workedexample
