#pragma once

namespace host {

// What the box's process tells the program, one byte each down a pipe: each
// step of its start (GTK loaded, the display reached, the box made), that
// the box is on the screen, then that the user answered it. The pipe's end
// tells that the process is gone.
enum class BoxReport : char { kStep = 's', kShown = 'v', kAnswered = 'a' };

// The box's process's side: `pipe` is the write end, closed on exec so that
// no program GTK starts holds it open.
struct BoxProgress {
    int pipe;

    void Step() const;
    void Shown() const;
    void Answered() const;
};

}  // namespace host
