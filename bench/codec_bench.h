// The codec benchmark: this program's CP932 conversion beside iconv's on the same bytes.
#pragma once

namespace bextu::bench {

// Decodes the file at `path` and encodes the text back, with the codec and with iconv, and
// prints the rates; false when the file cannot be read.
bool CodecBench(const char* path);

}  // namespace bextu::bench
