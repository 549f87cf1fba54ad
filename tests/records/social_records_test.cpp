/*
 * Covers the counters shared between players and the changes waiting to be sent to them.
 * DatabaseTmp collects likes, paints, finishes and play times; StartBatch moves a bounded part of
 * them into a numbered batch, and the rest stays for a later one. For display, MergedForDisplay
 * adds the pending changes to the database's counters, and DisplayedLikes puts the player's own
 * like on top. The tests also check the JSON of these records, how the service loads and saves
 * them, and that the step limits equal those in the database rules.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "records/social_records.hpp"
#include "remote/remote_data_service.hpp"
#include "support/content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::ContentHarness;
using testing::LogCapture;

TEST(SocialRecords, PendingChangesFollowTheAllowedOperations) {
  DatabaseTmp tmp;
  tmp.AddPaint("a");
  tmp.AddPaint("ipx_3");  // imported pictures have no counters
  tmp.AddPainted("b", 120);
  // A picture can be finished more than once: the name is listed again and the times add up, 120 +
  // 30 = 150.
  tmp.AddPainted("b", 30);
  // A finish without a known time still counts as a finish but leaves no entry in times.
  tmp.AddPainted("c", std::nullopt);
  tmp.Like("a");
  tmp.Like("a");
  EXPECT_EQ(tmp.paints, (std::vector<std::string>{"a"}));
  EXPECT_EQ(tmp.painteds, (std::vector<std::string>{"b", "b", "c"}));
  EXPECT_EQ(*tmp.times.Find("b"), 150);
  EXPECT_FALSE(tmp.times.Contains("c"));
  EXPECT_EQ(tmp.likes, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(tmp.IsLiked("a"));

  SocialData social;
  social.PictureSocial.Set("a", PictureSocial{4, 1, 1, 60});
  // The stored 4 plus the player's own like give 5. Unlike takes back both the pending like and
  // the player's mark, so 4 remains.
  EXPECT_EQ(DisplayedLikes(social, tmp, "a"), 5);
  tmp.Unlike("a");
  EXPECT_TRUE(tmp.likes.empty());
  EXPECT_FALSE(tmp.IsLiked("a"));
  EXPECT_EQ(DisplayedLikes(social, tmp, "a"), 4);
  EXPECT_EQ(DisplayedLikes(social, tmp, "zzz"), 0);
}

TEST(SocialRecords, FilesUseTheFieldNames) {
  DatabaseTmp tmp;
  tmp.Like("a");
  tmp.AddPainted("b", 9);
  // likes holds what is still to be sent and user_likes what the player likes, so one like appears
  // in both. No batch member is written while there is none.
  EXPECT_EQ(tmp.ToJson(),
            R"({"likes":["a"],"paints":[],"painteds":["b"],"times":{"b":9},"user_likes":["a"]})");
  auto back = DatabaseTmp::Parse(tmp.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->user_likes, tmp.user_likes);

  SocialData social;
  social.PictureSocial.Set("a", PictureSocial{1, 2, 3, 4});
  EXPECT_EQ(social.ToJson(),
            R"({"PictureSocial":{"a":{"like":1,"paint":2,"painted":3,"time":4}}})");
  auto only = SocialData::Parse(R"({"PictureSocial":{"a":{"like":5}}})");
  ASSERT_TRUE(only);
  EXPECT_EQ(*only->PictureSocial.Find("a"), (PictureSocial{5, 0, 0, 0}));
}

TEST(SocialRecords, TheServiceLoadsBothFilesAndRaisesOnSocialLoadedForEach) {
  ContentHarness h;
  LogCapture log;
  h.Put("socialdata.json", R"({"PictureSocial":{"a":{"like":3}}})");
  // The valid likes beside the wrong user_likes are given up too: the file is taken as a whole or
  // not at all.
  h.Put("db_tmp.json", R"({"likes":["a"],"user_likes":"broken"})");
  RemoteDataService service(h.prefs, h.files, nullptr);
  int raised = 0;
  bool idle = false;
  auto s1 = service.OnSocialLoaded.Subscribe([&] { ++raised; });
  auto s2 = service.OnInitialised.Subscribe([&] { idle = true; });
  ASSERT_TRUE(h.Pump([&] { return idle; }));
  // The broken file raises the signal as well, so listeners hear twice whatever state the files
  // are in.
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(service.SocialData.PictureSocial.Find("a")->like, 3);
  EXPECT_TRUE(service.DatabaseTmp.likes.empty());  // the broken file left the empty record
  EXPECT_EQ(service.LikeCount("a"), 3);
  EXPECT_TRUE(log.Contains("db_tmp.json is broken"));
  // Loading is reported before the damaged file is sure to have been put aside; settling lets that
  // finish.
  h.Settle();
  EXPECT_EQ(h.Text("db_tmp.json.broken"), R"({"likes":["a"],"user_likes":"broken"})");

  service.DatabaseTmp.Like("b");
  bool saved = false;
  service.DatabaseTmpSaveAsync([&] { saved = true; });
  ASSERT_TRUE(h.Pump([&] { return saved; }));
  EXPECT_EQ(h.Text("db_tmp.json"),
            R"({"likes":["b"],"paints":[],"painteds":[],"times":{},"user_likes":["b"]})");
}

// The largest step the database's rules let one write add to `counter`.
std::int64_t RulesStepBound(const std::string& counter) {
  std::ifstream in(TINFOLD_DATABASE_RULES);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad or empty text gives a discarded value. That ends in -1, as
  // does a missing counter or an unmatched rule, so the comparison fails with a clear value.
  const auto rules = nlohmann::json::parse(text.str(), nullptr, false);
  const auto* write = rules.is_discarded() ? nullptr : &rules["rules"]["pictures"]["$picture"];
  if (!write || !write->contains(counter)) return -1;
  const std::string condition = (*write)[counter].value(".write", "");
  // The pattern follows the rule's wording and spacing exactly, so rewording the rule means
  // changing it here too. The captured digits are the largest step.
  static const std::regex bound(
      R"(newData\.val\(\) <= \(data\.isNumber\(\) \? data\.val\(\) : 0\) \+ (\d+))");
  std::smatch m;
  return std::regex_search(condition, m, bound) ? std::stoll(m[1].str()) : -1;
}

TEST(SocialRecords, ABatchStepsNoFurtherThanTheDatabaseAccepts) {
  for (const char* counter : {"like", "paint", "painted"}) {
    // Equality is asked for, so changing the limit on one side alone fails in either direction.
    EXPECT_EQ(RulesStepBound(counter), SocialBatch::MaxCountStep) << counter;
  }
  EXPECT_EQ(RulesStepBound("time"), SocialBatch::MaxTimeStep);
}

TEST(SocialRecords, ABatchTakesABoundedStepAndLeavesTheRestForTheNext) {
  DatabaseTmp tmp;
  tmp.Like("a");
  tmp.Like("ipx_1");  // an imported picture's like counts nowhere else
  // Two paints more than a batch may carry: MaxCountStep go into the step and two names stay in
  // paints.
  for (int i = 0; i < SocialBatch::MaxCountStep + 2; ++i) tmp.AddPaint("a");
  tmp.AddPainted("b", SocialBatch::MaxTimeStep + 5);
  // A name with a slash is dropped from the finishes and the times alike, and gets no step.
  tmp.AddPainted("bad/name", 3);
  tmp.times.Set("c", -4);  // the counters only grow: dropped
  tmp.StartBatch(7, "user1");
  ASSERT_TRUE(tmp.batch);
  EXPECT_EQ(tmp.batch->number, 7);
  EXPECT_EQ(tmp.batch->user, "user1");
  EXPECT_EQ(*tmp.batch->steps.Find("a"), (PictureSocial{1, SocialBatch::MaxCountStep, 0, 0}));
  // The finish itself goes out now although its time does not fit; the 5 seconds left over wait in
  // times without a finish beside them.
  EXPECT_EQ(*tmp.batch->steps.Find("b"), (PictureSocial{0, 0, 1, SocialBatch::MaxTimeStep}));
  EXPECT_EQ(tmp.batch->steps.Size(), 2u);
  EXPECT_EQ(tmp.paints, (std::vector<std::string>{"a", "a"}));
  EXPECT_TRUE(tmp.likes.empty());
  EXPECT_TRUE(tmp.painteds.empty());
  ASSERT_EQ(tmp.times.Size(), 1u);
  EXPECT_EQ(*tmp.times.Find("b"), 5);
  // Batching empties likes but leaves user_likes, since the player still likes these pictures.
  EXPECT_EQ(tmp.user_likes, (std::vector<std::string>{"a", "ipx_1"}));

  // The batch survives the file; without one the file is as before.
  auto back = DatabaseTmp::Parse(tmp.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->batch, tmp.batch);
  EXPECT_FALSE(DatabaseTmp::Parse(DatabaseTmp{}.ToJson())->batch);
  EXPECT_FALSE(DatabaseTmp::Parse(R"({"batch":[1]})"));

  DatabaseTmp onlyImports;
  onlyImports.Like("ipx_2");
  EXPECT_FALSE(onlyImports.HasSharedChanges());
  onlyImports.StartBatch(1, "user1");
  // With nothing to share no batch is made, yet the import's like is still cleared from the
  // pending list.
  EXPECT_FALSE(onlyImports.batch);
  EXPECT_TRUE(onlyImports.likes.empty());
}

TEST(SocialRecords, TheNodeIsReadLeniently) {
  auto node = ParseSocialNode(
      R"({"a":{"like":4},"b":{"like":"x","paint":2.9,"painted":-1,"time":99999999999},"c":7})");
  ASSERT_TRUE(node);
  EXPECT_EQ(*node->Find("a"), (PictureSocial{4, 0, 0, 0}));
  // Bad values are mended one by one: text becomes 0, 2.9 is cut to 2, -1 is kept, and the huge
  // time is capped at the largest int32. An entry that is no object, such as c, is left out.
  EXPECT_EQ(*node->Find("b"), (PictureSocial{0, 2, -1, 2147483647}));
  EXPECT_FALSE(node->Contains("c"));
  // null counts as an empty node, while a list or cut-off text is an error.
  EXPECT_TRUE(ParseSocialNode("null")->Empty());
  EXPECT_FALSE(ParseSocialNode("[1,2]"));
  EXPECT_FALSE(ParseSocialNode("{\"a\":"));
}

TEST(SocialRecords, TheShownCountersAddWhatIsPendingAndCountTheOwnLikeOnce) {
  OrderedMap<PictureSocial> node;
  node.Set("merged", PictureSocial{5, 0, 0, 0});  // holds this player's earlier like
  node.Set("waiting", PictureSocial{2, 1, 0, 0});
  DatabaseTmp pending;
  pending.Like("merged");
  pending.likes.clear();  // as a merge leaves it
  pending.Like("waiting");
  pending.AddPaint("waiting");
  pending.AddPainted("new", 30);
  auto shown = MergedForDisplay(node, pending);
  // This like is no longer pending but still marked as the player's, so the node's 5 already holds
  // it and one is taken off. The like of "waiting" is not in the node yet, so its 2 stays, while
  // its paint goes from 1 to 2.
  EXPECT_EQ(*shown.PictureSocial.Find("merged"), (PictureSocial{4, 0, 0, 0}));
  EXPECT_EQ(*shown.PictureSocial.Find("waiting"), (PictureSocial{2, 2, 0, 0}));
  EXPECT_EQ(*shown.PictureSocial.Find("new"), (PictureSocial{0, 0, 1, 30}));
  // The like toggle adds the player's like back: each like counts once.
  EXPECT_EQ(DisplayedLikes(shown, pending, "merged"), 5);
  EXPECT_EQ(DisplayedLikes(shown, pending, "waiting"), 3);
}

}  // namespace
}  // namespace tinfold::content
