#include "host/process/program.h"

namespace host {

// A GUI-subsystem program has no standard descriptors to fill, and Windows
// raises no signal for a failed write.
void PrepareProcess() {}

// Windows has no set-user-ID: a program runs with the rights of whoever
// starts it.
void RefuseBorrowedRights() {}

}  // namespace host
