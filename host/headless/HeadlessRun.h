#pragma once
#include "host/Cli.h"

namespace game {

/// `marel --headless`: the game on a virtual clock of 1/60 s frames, with
/// scripted input, a trace, screenshots from an offscreen context and the
/// mix as a WAV file. SIGINT and SIGTERM end the run at the next frame with
/// everything so far saved; the exit status is then 128 + the signal.
int runHeadless(const CliOptions& options);

} // namespace game
