#pragma once

namespace host {

// Whether the process runs with rights its user does not have, as the kernel
// tells the C library (its secure-execution mode): started set-user-ID,
// set-group-ID or with file capabilities, or moved by an SELinux or AppArmor
// transition into a domain of its own.
bool RunsWithBorrowedRights();

}  // namespace host
