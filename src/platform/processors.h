// How many processors the calling thread may run on, for the work that only a second processor
// makes worth a thread of its own.
#pragma once

namespace bextu {

// Whether the calling thread may run on more than one processor (true when the system cannot
// tell).
bool SeveralProcessors();

}  // namespace bextu
