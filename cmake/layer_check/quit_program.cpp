// Stands in for the up-call QuitProgram (files/) in the link checks of the layers below it.
#include <cstdlib>

#include "state/up_calls.h"

void bextu::QuitProgram(AppState&) {
  std::abort();
}
