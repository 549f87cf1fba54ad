// Whole runs of 'tinfold-tool counters snapshot' against the loopback fake database.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fake_services.hpp"
#include "platform/desktop/curl_web_client.hpp"
#include "platform/headless/temp_data_folder.hpp"
#include "remote/counters_snapshot.hpp"

namespace tinfold::content {
namespace {

// Starts the built tool as a child process and judges it by exit status, error text and the file
// it writes. Before each test, SetUp writes a two-picture catalogue into a temporary folder and
// seeds the fake database. Tool then runs the command on both, with the token options a test adds;
// IdToken signs up an account to get a token that is accepted. Slurp gives an empty string for a
// file that cannot be opened, so absence is checked separately.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SnapshotCommand : ::testing::Test {
  fakes::FakeServices services;
  platform::TempDataFolder dir;

  void SetUp() override {
    // Opening a file for writing creates no folders, so this has to come first.
    std::filesystem::create_directory(dir / "catalog");
    std::ofstream(dir / "catalog/gamedata.json")
        << R"({"Checksum":"c","Categories":[],"CategoriesPictures":{},"Pictures":{)"
           R"("cat":{"Width":2,"Height":2},"dog":{"Width":2,"Height":2}}})";
    // Covers each mismatch: "dog" is in both places, "gone" only in the database and "cat" only in
    // the catalogue.
    services.SetValue(
        "pictures", nlohmann::json{{"dog", {{"like", 3}, {"time", 90}}}, {"gone", {{"like", 9}}}});
  }

  // A token the fake database takes: a new anonymous account's.
  std::string IdToken() {
    platform::WebRequest request;
    request.Method = "POST";
    request.Url = services.Settings().IdentityUrl + "v1/accounts:signUp?key=fake-api-key";
    std::string body = R"({"returnSecureToken":true})";
    request.Body.assign(body.begin(), body.end());
    auto answer = platform::CurlWebClient::Perform(request);
    // On failure the token is empty, and the command run with it then reports the problem.
    if (!answer) return {};
    return nlohmann::json::parse(answer->Text())["idToken"].get<std::string>();
  }

  struct Outcome {
    int Status;
    std::string Err;
  };
  // The arguments are appended as they are, so callers must quote paths themselves.
  Outcome Tool(const std::string& arguments) {
    std::string command = std::string("\"") + TINFOLD_TOOL_PATH +
                          "\" counters snapshot --database " + services.Settings().DatabaseUrl +
                          " --catalog \"" + (dir / "catalog") + "\" --out \"" + (dir / "out.gz") +
                          "\" " + arguments + " >/dev/null 2>\"" + (dir / "err.txt") + "\"";
    int raw = std::system(command.c_str());
    // The raw value is a wait status and must be decoded; -1 stands for a run that did not exit
    // normally.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "err.txt")};
  }
};

TEST_F(SnapshotCommand, WritesTheCatalogueCountersFromOneReadOfTheNode) {
  std::ofstream(dir / "token") << IdToken() << "\n";
  auto run = Tool("--auth-file \"" + (dir / "token") + "\"");
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The whole node is fetched in one request, not one for each picture.
  EXPECT_EQ(services.Requests("GET", "/db/pictures.json"), 1);

  auto file = Slurp(dir / "out.gz");
  auto counters = CountersSnapshot::Read(
      std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
  ASSERT_TRUE(counters) << counters.error().Message;
  OrderedMap<PictureSocial> expected;
  // A catalogue picture without stored counters is written with zeros, and "gone" is left out.
  expected.Set("cat", {});
  expected.Set("dog", {3, 0, 0, 90});
  EXPECT_EQ(*counters, expected);
}

TEST_F(SnapshotCommand, ARefusedReadWritesNothingAndNeverShowsTheToken) {
  auto run = Tool("--auth not-a-token-7f3e");
  EXPECT_EQ(run.Status, 1);
  // The message must name the refusal, while the next check makes sure it does not repeat the
  // token.
  EXPECT_NE(run.Err.find("401"), std::string::npos) << run.Err;
  EXPECT_EQ(run.Err.find("not-a-token-7f3e"), std::string::npos) << run.Err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gz"));

  std::ofstream(dir / "token") << "x\n";
  EXPECT_EQ(Tool("--auth y --auth-file \"" + (dir / "token") + "\"").Status, 1);
  EXPECT_FALSE(std::filesystem::exists(dir / "out.gz"));
}

}  // namespace
}  // namespace tinfold::content
