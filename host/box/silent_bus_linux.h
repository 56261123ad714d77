#pragma once

namespace host {

// The box does without a session bus that takes the connection and does not
// answer: GTK's accessibility bridge would wait on it, unbounded, before the
// box could come up, and no screen reader can be reached through it anyway.
// `glib` is a library whose dependencies bring GLib and GIO (GTK's).
void LeaveSilentSessionBus(void* glib);

}  // namespace host
