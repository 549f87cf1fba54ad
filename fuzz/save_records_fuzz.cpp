// The JSON records of the data folder and the catalogue from any text: a record that
// parses writes a text that parses to the same record and writes the same text again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "util/ascii.hpp"

namespace {

template <class Record>
void RoundTrip(std::string_view text) {
  auto record = Record::Parse(text);
  if (!record) return;
  const std::string written = record->ToJson();
  auto again = Record::Parse(written);
  if (!again || again->ToJson() != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tinfold::content;
  const std::string text = FromAsciiBytes(std::vector<std::uint8_t>(data, data + size));
  RoundTrip<GameData>(text);
  RoundTrip<GameSave>(text);
  RoundTrip<GameImport>(text);
  RoundTrip<SocialData>(text);
  RoundTrip<DatabaseTmp>(text);
  return 0;
}
