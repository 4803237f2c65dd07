// The benchmark program: the library's figures, their limits and the peer's.
#include "bench/summary.hpp"

int main(int argc, char** argv) { return popwin::bench::RunAndSummarise(argc, argv); }
