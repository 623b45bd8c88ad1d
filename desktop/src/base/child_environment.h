#pragma once
// What the programs this one starts (the update installer, the browser) are
// given of its environment: the environment this program was given, less
// the variables through which a program is driven or inspected from outside
// (the test build's automation and the web engine's remote inspector, which
// WebKitWebDriver also drives through). What this program sets for itself
// (its memory settings, its drawing without a graphics processor) goes back
// to what it was given.

#include <string>
#include <vector>

namespace quorin {

// Records what `name` was given before this program changes it for itself:
// the programs it starts are given that instead, or nothing when it was not
// set. The first record of a name holds, in this program and in the program
// it becomes when it starts itself again; the record lives in the
// environment ("QUORIN_GIVEN_<name>", empty for none) and is never passed on.
void remember_given_variable(const std::string& name);

// This program's environment as a started program is given it, as
// "NAME=value" texts: without any variable whose name begins
// "QUORIN_AUTOMATION", "WEBKIT_INSPECTOR_" or "QUORIN_GIVEN_", and with each
// variable recorded above as it was given.
std::vector<std::string> child_environment();

}  // namespace quorin
