#include "host/program.h"

namespace host {

// A GUI-subsystem program has no standard descriptors to fill, and Windows
// raises no signal for a failed write.
void PrepareProcess() {}

}  // namespace host
