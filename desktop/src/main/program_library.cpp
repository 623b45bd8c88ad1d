// The program library's entry, called by the program file (main.cpp) once
// the splash window is on screen.
#include "main/launch.h"
#include "main/startup.h"

extern "C" int quorin_run_program(const quorin::OpenedSplash* opened) {
  return quorin::run_app({}, opened ? *opened : quorin::OpenedSplash{});
}
