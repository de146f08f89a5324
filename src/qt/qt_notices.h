// Qt's notices on the console that the user did not cause.
#pragma once

namespace bextu {

// Keeps Qt's notice of a missing runtime folder off the console (Qt then takes one of its own, and
// bexTU keeps nothing there) and passes every other message on to Qt's handler.
void QuietenUncausedQtNotices();

}  // namespace bextu
