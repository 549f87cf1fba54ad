#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tinfold::tool {

// Thrown for anything the user can fix: a wrong word, a missing file, bad data.
// main() prints it as one line on standard error and exits with status 1.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The words after a command, consumed option by option.
class ArgList {
 public:
  // "--name=value" is taken as "--name value".
  explicit ArgList(std::vector<std::string> words);

  bool WantsHelp() const;
  bool Empty() const { return words.empty(); }
  // The first word, removed (a sub-command name); none when the list is empty.
  std::optional<std::string> TakeFront();
  // --name VALUE, removed; none when absent.
  std::optional<std::string> Option(std::string_view name);
  std::string RequiredOption(std::string_view name);
  // --name V1 V2 ... (count values), removed; none when absent.
  std::optional<std::vector<std::string>> Options(std::string_view name, std::size_t count);
  // --name alone, removed.
  bool Flag(std::string_view name);
  // The next word that is not an option, removed.
  std::string Positional(std::string_view what);
  // Fails on anything left over.
  void Finish() const;

 private:
  std::vector<std::string> words;
};

long long ParseInteger(std::string_view text, std::string_view what);
double ParseNumber(std::string_view text, std::string_view what);

}  // namespace tinfold::tool
