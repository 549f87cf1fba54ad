// counters snapshot: the shared counters as the content server publishes them.
#include <chrono>
#include <ctime>
#include <iostream>

#include "commands.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "records/game_records.hpp"
#include "records/social_records.hpp"
#include "remote/counters_snapshot.hpp"
#include "remote/identity_session.hpp"
#include "tool_files.hpp"

namespace tinfold::tool {

namespace {

constexpr const char* SnapshotUsage =
    "usage: tinfold-tool counters snapshot --database URL [--auth TOKEN | --auth-file FILE]\n"
    "                                      --catalog DIR --out FILE\n\n"
    "Reads the node \"pictures\" of the realtime database at URL once and writes the\n"
    "counters of the catalogue's pictures (DIR/gamedata.json, in its order) to FILE as\n"
    "a compact gzip-compressed snapshot. Publish FILE as counters.json.gz beside the\n"
    "content (a static host or a CDN that sends an ETag): the games read it instead of\n"
    "the database. Run it from a timer, more often than once a day.\n"
    "--auth-file reads the token from the first line of FILE; prefer it to --auth,\n"
    "whose token other users of the machine can see in the process list.\n";

// A node of about 100 bytes a picture; far more than any catalogue makes.
constexpr std::size_t MaxNodeBytes = std::size_t{256} << 20;

// Keeps the text up to the first carriage return or line feed, so "abc\r\nxyz" gives "abc".
// Without a line end find_first_of returns npos, and substr then keeps the whole text. A file that
// is empty or starts with a blank line is an error; spaces around the token are kept as part of
// it.
std::string TokenFromFile(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  std::string text(bytes.begin(), bytes.end());
  auto end = text.find_first_of("\r\n");
  text = text.substr(0, end);
  if (text.empty()) throw ToolError(path + ": no token on its first line");
  return text;
}

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  // The text takes 20 characters for a four-digit year, so it fits the 32-byte buffer with its
  // terminator. The trailing Z is literal and is true only because gmtime_r filled utc with UTC
  // fields.
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

// Checks the arguments and parses the catalogue before the database is asked, and writes the
// output only once the snapshot is complete. A failure in any earlier step thus leaves an existing
// file at --out as it was, so a repeated run cannot replace a good snapshot with a partial one.
int RunCountersSnapshot(ArgList& args) {
  if (args.WantsHelp()) {
    std::cout << SnapshotUsage;
    return 0;
  }
  std::string database = args.RequiredOption("--database");
  auto token = args.Option("--auth");
  if (auto file = args.Option("--auth-file")) {
    // Both options fill the same token, so giving both is refused rather than letting one win
    // silently. With neither, token stays empty and the request carries no auth parameter.
    if (token) throw ToolError("give --auth or --auth-file, not both");
    token = TokenFromFile(*file);
  }
  std::string catalog = args.RequiredOption("--catalog");
  std::string out = args.RequiredOption("--out");
  args.Finish();

  auto catalogueBytes = ReadWholeFile(catalog + "/gamedata.json");
  auto data = content::GameData::Parse(std::string(catalogueBytes.begin(), catalogueBytes.end()));
  if (!data) throw ToolError(catalog + "/gamedata.json: " + data.error().Message);
  std::vector<std::string> names;
  // Copies the names in the catalogue's order, which is the order Write receives them in.
  for (const auto& [name, picture] : data->Pictures) names.push_back(name);

  // Accepts the URL with or without its final slash; both forms lead to the same pictures.json
  // address.
  if (!database.ends_with('/')) database += '/';
  platform::WebRequest request;
  request.Url = database + "pictures.json";
  // Encoded because a character such as '&' or '#' in the token would otherwise end the parameter
  // early.
  if (token) request.Url += "?auth=" + content::PercentEncode(*token);
  request.Timeout = std::chrono::minutes(2);
  request.MaxBodyBytes = MaxNodeBytes;
  // The error names the address without its query, so never the token.
  auto answer = platform::CurlWebClient::Perform(request);
  if (!answer) throw ToolError(answer.error().Message);
  auto node = content::ParseSocialNode(answer->Text());
  if (!node) throw ToolError("the database's node: " + node.error().Message);

  auto file = content::CountersSnapshot::Write(names, *node, UtcNow());
  if (!file) throw ToolError(file.error().Message);
  WriteWholeFile(out, *file);
  // Only for the summary line: a catalogue picture that the node does not contain adds 0, so with
  // three names of which two are in the node it prints "3 pictures (2 with counters)".
  std::size_t counted = 0;
  for (const auto& name : names) counted += node->Contains(name) ? 1 : 0;
  std::cout << out << ": " << names.size() << " pictures (" << counted << " with counters), "
            << file->size() << " bytes (the node: " << answer->Body.size() << " bytes)\n";
  return 0;
}

}  // namespace tinfold::tool
