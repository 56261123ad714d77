// Built only by the test build.format-security, which expects the project's
// own warnings to refuse it: a text passed where a format belongs.
#include <cstdio>

int Probe(const char* text);

int Probe(const char* text) { return std::printf(text); }
