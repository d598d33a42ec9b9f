// erlangb's JSON, for the files that write it.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace erlangb {

// JSON keeps its keys in the order written. Numbers are doubles, written in
// the shortest form that reads back exactly (at most 17 digits).
using Json = nlohmann::ordered_json;
std::string JsonText(const Json& value);

} // namespace erlangb
