#pragma once

// The start-up form. It is never shown: its load event does the program's
// whole job and ends the program.
class Form1 {
public:
    // Exit statuses.
    static constexpr int kWritten = 0;
    static constexpr int kNotWritten = 1;

    [[noreturn]] void Load();

private:
    bool WriteMemoryFigure();
};
