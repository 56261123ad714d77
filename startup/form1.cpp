#include "startup/form1.h"

#include <string>

#include "host/process/program.h"
#include "memory/memory_status.h"
#include "memory/value_text.h"
#include "valuefile/write_file.h"

void Form1::Load() {
    const bool written = WriteMemoryFigure();
    // WriteFile has shown any failure already; the status lets a calling
    // script tell a written file from a failed one.
    host::End(written ? kWritten : kNotWritten);
}

bool Form1::WriteMemoryFigure() {
    memory::MEMORYSTATUS status{};
    memory::GlobalMemoryStatus(&status);
    const std::string strValue = memory::SignPositionText(status.dwTotalPhys);
    // A bare name: the file lands in the working directory the program was
    // started in.
    const std::string strPath = "zof";
    return valuefile::WriteFile(strPath, strValue);
}
