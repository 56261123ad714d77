#pragma once

namespace host {

// Whether descriptor 2 was closed when the program started. It holds
// /dev/null since then, which would swallow a report without a failure.
bool StandardErrorWasClosed();

}  // namespace host
