#pragma once
// Stored state texts in every form a reader of the store meets: written as
// the program writes them or not, with texts that look like the answer's own
// members, objects without the collections the Workspace adds, states that
// are no object, and a text that is no JSON at all.

namespace quorin::testing {

inline constexpr const char* kStoredStateForms[] = {
    R"({"equipment":[],"orders":[{"id":"o1"}],"products":[],"serviceZones":[],"settings":{"name":"Acme"}})",
    R"({ "settings": {"phone": "011", "name": "Cool Air"}, "orders": [{"z": 1, "id": "o1"}] })",
    R"({"notes":"quote \" ,\"state\":\"state-text\" and \u00e9 \ud83d\ude00","n":1.5e3})",
    R"({"state":"state-text"})",
    "{}",
    "[1]",
    "null",
    R"({"open":)",
};

}  // namespace quorin::testing
