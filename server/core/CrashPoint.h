#pragma once

namespace tw::server {

// A test hook for crash safety: TW_CRASH_POINT=NAME (or NAME:N) in the environment makes the
// process kill itself with SIGKILL the first (or N-th) time it reaches crashPoint(NAME), as
// a power cut or kill -9 would at that very step. Without the variable it does nothing.
void crashPoint(const char* name);

}  // namespace tw::server
