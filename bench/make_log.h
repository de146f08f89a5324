// A synthetic Japanese mailbox log in CP932 for the benchmark, the same for every run.
#pragma once

namespace bextu::bench {

// Writes `articles` mail articles to `path`, each within one page; 0 or the error. A symbolic
// link at `path` is not followed (ELOOP), so that a link planted in a shared folder cannot turn
// the writing to another file.
int MakeLog(const char* path, long articles);

}  // namespace bextu::bench
