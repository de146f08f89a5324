// A synthetic Japanese mailbox log in CP932 for the benchmark, the same for every run.
#pragma once

namespace bextu::bench {

// Writes `articles` mail articles to `path`, each within one page; false when writing failed.
bool MakeLog(const char* path, long articles);

}  // namespace bextu::bench
