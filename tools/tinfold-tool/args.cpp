/*
 * Holds a command's words and lets the command remove the ones it knows, so whatever remains at
 * the end is a mistake. Commands should take options with values and flags first, then positional
 * words, and call Finish last: Positional takes the first word without "--", which could otherwise
 * be the value of an option. The two parsing functions accept a word only if the whole of it is a
 * number. Errors are thrown as ToolError.
 */
#include "args.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace tinfold::tool {

ArgList::ArgList(std::vector<std::string> given) {
  for (auto& word : given) {
    auto equals = word.find('=');
    // Only the first '=' splits, so "--out=a=b" becomes "--out" and "a=b". The test for more than
    // 2 leaves "--=x" whole, since its name would be empty.
    if (word.starts_with("--") && equals != std::string::npos && equals > 2) {
      words.push_back(word.substr(0, equals));
      words.push_back(word.substr(equals + 1));
    } else {
      words.push_back(std::move(word));
    }
  }
}

bool ArgList::WantsHelp() const {
  return std::ranges::any_of(words,
                             [](const std::string& w) { return w == "--help" || w == "-h"; });
}

std::optional<std::string> ArgList::TakeFront() {
  if (words.empty()) return std::nullopt;
  std::string front = words.front();
  words.erase(words.begin());
  return front;
}

std::optional<std::string> ArgList::Option(std::string_view name) {
  auto values = Options(name, 1);
  if (!values) return std::nullopt;
  return (*values)[0];
}

std::string ArgList::RequiredOption(std::string_view name) {
  auto value = Option(name);
  if (!value) throw ToolError("missing " + std::string(name));
  return *value;
}

std::optional<std::vector<std::string>> ArgList::Options(std::string_view name, std::size_t count) {
  auto it = std::ranges::find(words, name);
  if (it == words.end()) return std::nullopt;
  auto index = static_cast<std::size_t>(it - words.begin());
  // The last value sits at index + count, which must be inside the list: "--size 4" with count 2
  // gives 0 + 2 >= 2 and throws.
  if (index + count >= words.size()) {
    throw ToolError(std::string(name) + " needs " + std::to_string(count) +
                    (count == 1 ? " value" : " values"));
  }
  std::vector<std::string> values(words.begin() + static_cast<long>(index) + 1,
                                  words.begin() + static_cast<long>(index + count) + 1);
  // Only the first occurrence goes; a repeated option stays in the list for a later call or for
  // Finish to reject.
  words.erase(words.begin() + static_cast<long>(index),
              words.begin() + static_cast<long>(index + count) + 1);
  return values;
}

bool ArgList::Flag(std::string_view name) {
  auto it = std::ranges::find(words, name);
  if (it == words.end()) return false;
  words.erase(it);
  return true;
}

std::string ArgList::Positional(std::string_view what) {
  // A single dash does not make an option here, so "-5" can be a positional word.
  auto it = std::ranges::find_if(words, [](const std::string& w) { return !w.starts_with("--"); });
  if (it == words.end()) throw ToolError("missing " + std::string(what));
  std::string value = *it;
  words.erase(it);
  return value;
}

void ArgList::Finish() const {
  if (!words.empty()) throw ToolError("unexpected argument '" + words.front() + "'");
}

long long ParseInteger(std::string_view text, std::string_view what) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars reports empty text and overflow through ec, but stops quietly at the first
  // character that does not fit. Comparing end is what rejects "12x".
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw ToolError(std::string(what) + " must be a whole number, not '" + std::string(text) + "'");
  }
  return value;
}

double ParseNumber(std::string_view text, std::string_view what) {
  // strtod needs a terminating zero, which a string_view does not promise.
  std::string copy(text);
  char* end = nullptr;
  double value = std::strtod(copy.c_str(), &end);
  // Empty text needs its own test: strtod would leave end at the start, which is also the end, and
  // "" would pass as 0.
  if (copy.empty() || end != copy.c_str() + copy.size()) {
    throw ToolError(std::string(what) + " must be a number, not '" + copy + "'");
  }
  return value;
}

}  // namespace tinfold::tool
