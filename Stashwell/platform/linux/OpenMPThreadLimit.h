#pragma once
// Text recognition runs Tesseract, whose OpenMP loops ask for several threads
// each; on a busy machine their spinning makes one screenshot take many
// times longer. OpenMP reads its thread limit only when it starts, which is
// before main(), so the limit must be in the environment the process was
// started with.

namespace stashwell {

// Restarts the program with OMP_THREAD_LIMIT=1 unless it already has that
// limit. Call first thing in main(); returns only when no restart happened
// (the limit was set, or the restart failed).
void restartWithSingleThreadedOpenMP(char** argv);

}  // namespace stashwell
