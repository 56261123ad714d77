#include "host/box/box_progress_linux.h"

#include <unistd.h>

namespace host {
namespace {

// One byte into a pipe with room for thousands goes at once, or never (a
// sandbox that refuses the write): a report lost holds the box to its
// bounds, as a slow one does.
void Report(int pipe, BoxReport report) {
    const char byte = static_cast<char>(report);
    (void)!write(pipe, &byte, 1);
}

}  // namespace

void BoxProgress::Step() const { Report(pipe, BoxReport::kStep); }

void BoxProgress::Shown() const { Report(pipe, BoxReport::kShown); }

void BoxProgress::Answered() const { Report(pipe, BoxReport::kAnswered); }

}  // namespace host
