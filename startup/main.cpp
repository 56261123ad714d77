#include "host/process/program.h"
#include "startup/form1.h"

int main() { host::StartWith<Form1>(); }
