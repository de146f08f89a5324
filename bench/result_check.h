// Checks that what the benchmark timed gave the log's own result: run after the timing, so that
// no figure counts them, and before any figure is printed, so that none comes from a wrong result.
// Each says on stderr what differs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/app_state.h"

namespace bextu::bench {

// Whether the document's pages, one after another, are the lines of the log at `logPath`, each
// ended by CR LF: for a log read, its lines less a leading byte-order mark, as text in the
// encoding its bytes decide and as its own bytes; for a log `pasted` as CP932 text, that text.
bool PagesHoldLog(AppState& s, const char* logPath, bool pasted);

// The same for a log given as its bytes, `log`, named `name` in what it says.
bool PagesHoldLog(AppState& s, std::string_view log, const char* name, bool pasted);

// The lines of `body`, each ended by CR LF, as a save writes them.
std::string LinesEndedByCrLf(std::string_view body);

// Whether the file at `outPath` holds its first `keptBytes` bytes as they were (`keptDigest`,
// see DigestOfStart) followed by the lines of the log at `logPath`, each ended by CR LF, with the
// log's byte-order mark before them when `withMark`.
bool FileHoldsLog(const char* outPath, uint64_t keptBytes, uint64_t keptDigest, const char* logPath,
                  bool withMark);

// The size of the file at `path` (0 when there is none) and the digest of those bytes.
void DigestOfStart(const char* path, uint64_t& size, uint64_t& digest);

}  // namespace bextu::bench
