#include "runner/run_main.h"

int main(int argc, char **argv) { return orvane::runner::RunMain(argc, argv); }
