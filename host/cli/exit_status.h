// The exit statuses of tintorama.
#pragma once

namespace tintorama {

constexpr int STATUS_OK = 0;         // done: listed, shown, exported
constexpr int STATUS_FAILED = 1;     // the module reported an error code, or the save dialog took no name
constexpr int STATUS_USAGE = 2;      // the command line is wrong
constexpr int STATUS_CANCELLED = 3;  // no file written: the dialog was cancelled, or a file would have been replaced
constexpr int STATUS_REFUSED = 4;    // the module refused, with its message
constexpr int STATUS_BAD_INPUT = 5;  // the document or the output name was refused before the module was called
constexpr int STATUS_NO_MODULE = 6;  // no export module found, or it could not be loaded

}  // namespace tintorama
