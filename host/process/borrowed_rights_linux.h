#pragma once

namespace host {

// Whether the process runs with rights its user does not have: started
// set-user-ID, set-group-ID or with file capabilities, as the kernel tells
// the C library (its secure-execution mode).
bool RunsWithBorrowedRights();

}  // namespace host
