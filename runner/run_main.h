#pragma once

namespace orvane::runner {

// The host's process entry: builds the engine project from the folder "data"
// beside the executable, forwards the arguments, creates the main window
// hidden and runs the event loop. Returns 0, or 1 when the window or the
// engine cannot be created (the loop then never runs).
int RunMain(int argc, char **argv);

} // namespace orvane::runner
