// QUORIN KVT. There is no command line: arguments are ignored.
#include "main/startup.h"

int main() { return quorin::run_app(); }
