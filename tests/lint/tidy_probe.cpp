// One finding of the checks in .clang-tidy, on purpose (a 0 where a null
// pointer is meant): lint.clang-tidy-fails proves the lint fails on it.
// Never built.
int* NoObject() { return 0; }
