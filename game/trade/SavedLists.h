#pragma once
// Lists kept as texts in the save: written only when they change, read back leaving bad records out with one
// line on standard error.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace SavedLists {

/// A whole number from 0 up that fits a 32-bit integer.
bool IsPrice(const nlohmann::json& value);
/// Writes `text` under `key` unless the save holds it already.
void Write(std::string_view key, const std::string& text);
/// One line on standard error naming `key` and the first of `problems`; nothing when there are none.
void ReportLeftOut(std::string_view key, const std::vector<std::string>& problems);

/// Prices as a list of numbers: [5,3,3].
std::string WritePrices(const std::vector<int>& prices);
/// The prices of `text`; a text that is not a list gives none, and an entry that is not a price is left out.
/// Each problem is added to `problems`.
std::vector<int> ReadPrices(const std::string& text, std::vector<std::string>& problems);

}  // namespace SavedLists
