// The page view: showing a page, the page number and the clip indicators. Its two procedures,
// ShowPage and UpdatePageInfo, are declared with the up-calls, since the pager calls them too.
#pragma once

#include "state/up_calls.h"
