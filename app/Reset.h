#pragma once
// --reset: clears the progress in the data folder once the person at the
// terminal has typed "yes"; anything else leaves it as it is.

namespace app {

// The program's exit status: 0 cleared or nothing to clear, 1 not cleared
// (refused, or the file could not be written).
int RunReset();

}  // namespace app
