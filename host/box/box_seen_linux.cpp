#include "host/box/box_seen_linux.h"

#include <sys/wait.h>

namespace host {

bool SeenByUser(int status, bool shown) { return shown && WIFEXITED(status) && WEXITSTATUS(status) == kBoxAnswered; }

}  // namespace host
