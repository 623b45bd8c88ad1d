#pragma once
// What the programs this one starts (the update installer, the browser) are
// given of its environment: all of it but the variables through which a
// program is driven or inspected from outside, the test build's automation
// and the web engine's remote inspector, which WebKitWebDriver also drives
// through.

#include <string_view>

namespace quorin {

// Whether `variable` ("NAME=value", or a name alone) is kept from a started
// program: any whose name begins "QUORIN_AUTOMATION" or "WEBKIT_INSPECTOR_".
bool withheld_from_child_programs(std::string_view variable);

}  // namespace quorin
