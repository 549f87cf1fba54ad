// The fake services' rule checks against the table of writes the outside rules engine runs
// on docs/database.rules.json: both must decide every case alike.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "database_rules.hpp"
#include "remote/shared_counters.hpp"

namespace tinfold::fakes {
namespace {

using Json = nlohmann::json;

// The static local is parsed on the first call and shared by later ones, so the cases and both
// tests below read the same table. A file that cannot be opened leaves nothing to parse and
// throws, rather than giving an empty list of cases.
const Json& Table() {
  static const Json table = [] {
    std::ifstream in(TINFOLD_WRITE_CASES);
    return Json::parse(in);
  }();
  return table;
}

struct WriteCase {
  std::string Name;
  Json Data;  // the database before the update
  std::optional<std::string> User;
  Json Update;
  std::int64_t NowMs = 0;
  bool Allowed = false;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
  *out << c.Name;
}

// Each case starts from its own copy of the base data, so what one case sets never reaches
// another.
std::vector<WriteCase> Cases() {
  std::vector<WriteCase> cases;
  for (const auto& c : Table()["cases"]) {
    WriteCase w;
    w.Name = c["name"];
    w.Data = Table()["base"];
    const Json set = c.value("set", Json::object());
    for (const auto& [path, value] : set.items()) {
      // A path such as "a/b" becomes the JSON pointer "/a/b"; assigning through it creates missing
      // parent objects.
      w.Data[Json::json_pointer("/" + path)] = value;
    }
    // A null auth leaves User empty, which is how an update without a signed-in user reaches the
    // check.
    if (!c["auth"].is_null()) w.User = c["auth"].get<std::string>();
    w.Update = c["update"];
    w.NowMs = c.value("now", Table()["now"].get<std::int64_t>());
    w.Allowed = c["allowed"];
    cases.push_back(std::move(w));
  }
  return cases;
}

class WriteCases : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteCases, DecidedAsTheRulesDo) {
  const auto& c = GetParam();
  auto writes = rules::CheckUpdate(c.Data, c.User, c.Update, c.NowMs);
  ASSERT_EQ(writes.has_value(), c.Allowed) << (writes ? "allowed" : writes.error().Message);
  if (!writes) {
    // A refusal by the rules is 401, while a malformed update, tested at the end, is 400.
    EXPECT_EQ(writes.error().Status, 401);
    return;
  }
  // What an allowed update stores: increments added, the time filled in.
  for (const auto& write : *writes) {
    ASSERT_TRUE(write.Value.is_number()) << write.Path.back();
    if (write.Path.back() == "at") {
      EXPECT_EQ(write.Value, c.NowMs);
    }
  }
}

// gtest takes only letters, digits and underscores in these names, so spaces and punctuation go.
// Names that differ only in those would collide, and gtest rejects duplicates.
std::string CaseName(const ::testing::TestParamInfo<WriteCase>& info) {
  std::string name;
  for (char ch : info.param.Name) {
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(DatabaseRules, WriteCases, ::testing::ValuesIn(Cases()), CaseName);

// The table's first case is the game's own update: the game must still write exactly that.
TEST(DatabaseRules, TheTablesGameBatchIsWhatTheGameSends) {
  const auto& first = Table()["cases"][0];
  ASSERT_EQ(first["name"], "the game's batch as BatchUpdate writes it");
  content::SocialBatch batch{4, "dev1", {}};
  batch.steps.Set("cat", content::PictureSocial{1, 0, 1, 754});
  batch.steps.Set("owl", content::PictureSocial{0, 2, 0, 0});
  // Both sides are compared as parsed JSON, so key order and spacing do not matter.
  EXPECT_EQ(Json::parse(content::SharedCounters::BatchUpdate(batch)), first["update"]);
}

TEST(DatabaseRules, AnAllowedUpdateStoresTheIncrementedValues) {
  const auto& c = Table()["cases"][0];
  auto writes = rules::CheckUpdate(Table()["base"], "dev1", c["update"], Table()["now"]);
  ASSERT_TRUE(writes);
  std::map<std::string, Json> stored;
  for (const auto& w : *writes) stored[w.Path[0] + "/" + w.Path[1] + "/" + w.Path[2]] = w.Value;
  EXPECT_EQ(stored["pictures/cat/like"], 5);
  // The batch adds 754 seconds to the 700 in the base data, giving 1454; likewise one like on top
  // of 4 gives 5.
  EXPECT_EQ(stored["pictures/cat/time"], 1454);
  EXPECT_EQ(stored["pictures/owl/paint"], 2);  // a picture without counters yet
  EXPECT_EQ(stored["devices/dev1/batch"], 4);
}

TEST(DatabaseRules, AnUpdateThatIsNotWellFormedIsABadRequest) {
  const Json& base = Table()["base"];
  // In turn: no writes at all, not an object, a key containing a dot, and a path written together
  // with its own child.
  for (const Json& update : {Json::object(), Json::array(), Json{{"pictures/c.t/like", 1}},
                             Json{{"devices/dev1", 1}, {"devices/dev1/batch", 4}}}) {
    auto writes = rules::CheckUpdate(base, "dev1", update, 0);
    ASSERT_FALSE(writes) << update;
    EXPECT_EQ(writes.error().Status, 400) << update;
  }
}

}  // namespace
}  // namespace tinfold::fakes
