// Compact JSON output in the shape ConvertTo-Json -Compress gives: no white space, members in
// the order written, texts as UTF-8.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// One member value of the document: null, a UTF-8 text, or a number. Integers keep their
// exact value (64-bit sizes exceed a double's 53 bits); a double is for sums and anything
// fractional.
using jsonValue = std::variant<std::monostate, std::string, std::uint64_t, std::int64_t, double>;

void appendValue(std::string& out, const jsonValue& value);

// "key": with the separating comma when the object already has a member.
void appendKey(std::string& out, std::string_view key, bool first);

// {"k1":v1,...} from parallel lists of keys and values.
void appendObject(std::string& out, std::span<const std::string_view> keys,
                  std::span<const jsonValue> values);
