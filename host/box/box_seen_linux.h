#pragma once

namespace host {

// How the box's process ends on its own: once the user has answered the box
// (dismissed or closed it), or with no box shown. GTK and the C library end
// a process with 0 or 1, and a GTK module with what it likes; the answer's
// status is one that none of them gives.
inline constexpr int kBoxAnswered = 42;
inline constexpr int kBoxNotShown = 3;

// Whether the user has seen the box, from how its process ended (waitpid's
// `status`) and whether it reported the box shown: only an answer to a box
// on the screen counts. A signal, a fault or an exit of GTK's, even after
// the box was up, came before the user could answer, and may have come
// before they read it.
bool SeenByUser(int status, bool shown);

}  // namespace host
