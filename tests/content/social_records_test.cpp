/*
 * Checks the record of a player's own social changes by itself, as JSON, and through the service
 * that loads and saves it. The first two tests work on plain DatabaseTmp and SocialData values.
 * The last puts files into a harness, starts a RemoteDataService on them, and pumps until a
 * callback sets a flag, since loading and saving finish later than the calls that start them.
 */
#include <gtest/gtest.h>

#include "content/remote_data_service.hpp"
#include "content/social_records.hpp"
#include "content_harness.hpp"

namespace tinfold::content {
namespace {

using testing::ContentHarness;
using testing::LogCapture;

TEST(SocialRecords, PendingChangesFollowTheAllowedOperations) {
  DatabaseTmp tmp;
  tmp.AddPaint("a");
  tmp.AddPaint("ipx_3");  // imported pictures have no counters
  tmp.AddPainted("b", 120);
  tmp.AddPainted("b", 30);
  tmp.AddPainted("c", std::nullopt);
  tmp.Like("a");
  tmp.Like("a");
  EXPECT_EQ(tmp.paints, (std::vector<std::string>{"a"}));
  EXPECT_EQ(tmp.painteds, (std::vector<std::string>{"b", "b", "c"}));
  // Times of one name add up, 120 + 30 = 150, although `painteds` keeps both entries. An entry
  // without a time is listed but gets no key in `times`.
  EXPECT_EQ(*tmp.times.Find("b"), 150);
  EXPECT_FALSE(tmp.times.Contains("c"));
  EXPECT_EQ(tmp.likes, (std::vector<std::string>{"a"}));
  EXPECT_TRUE(tmp.IsLiked("a"));

  SocialData social;
  social.PictureSocial.Set("a", PictureSocial{4, 1, 1, 60});
  // The 4 published likes plus the player's own pending one. Unlike brings it back to 4, and a
  // name without published counts shows 0.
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
  EXPECT_EQ(tmp.ToJson(),
            R"({"likes":["a"],"paints":[],"painteds":["b"],"times":{"b":9},"user_likes":["a"]})");
  auto back = DatabaseTmp::Parse(tmp.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->user_likes, tmp.user_likes);

  SocialData social;
  social.PictureSocial.Set("a", PictureSocial{1, 2, 3, 4});
  EXPECT_EQ(social.ToJson(),
            R"({"PictureSocial":{"a":{"like":1,"paint":2,"painted":3,"time":4}}})");
  // Fields absent from the JSON read as 0, so a partial entry is still accepted.
  auto only = SocialData::Parse(R"({"PictureSocial":{"a":{"like":5}}})");
  ASSERT_TRUE(only);
  EXPECT_EQ(*only->PictureSocial.Find("a"), (PictureSocial{5, 0, 0, 0}));
}

TEST(SocialRecords, TheServiceLoadsBothFilesAndRaisesOnSocialLoadedForEach) {
  ContentHarness h;
  LogCapture log;
  h.Put("socialdata.json", R"({"PictureSocial":{"a":{"like":3}}})");
  // `user_likes` is a string where a list belongs. That rejects the whole file, including the
  // well-formed `likes`.
  h.Put("db_tmp.json", R"({"likes":["a"],"user_likes":"broken"})");
  RemoteDataService service(h.prefs, h.files, nullptr);
  int raised = 0;
  bool idle = false;
  auto s1 = service.OnSocialLoaded.Subscribe([&] { ++raised; });
  auto s2 = service.OnInitialised.Subscribe([&] { idle = true; });
  ASSERT_TRUE(h.Pump([&] { return idle; }));
  // One for each file, the broken one included.
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(service.SocialData.PictureSocial.Find("a")->like, 3);
  EXPECT_TRUE(service.DatabaseTmp.likes.empty());  // the broken file left the empty record
  EXPECT_EQ(service.LikeCount("a"), 3);
  EXPECT_TRUE(log.Contains("db_tmp.json is broken"));
  h.Settle();
  EXPECT_EQ(h.Text("db_tmp.json.broken"), R"({"likes":["a"],"user_likes":"broken"})");

  service.DatabaseTmp.Like("b");
  bool saved = false;
  service.DatabaseTmpSaveAsync([&] { saved = true; });
  ASSERT_TRUE(h.Pump([&] { return saved; }));
  EXPECT_EQ(h.Text("db_tmp.json"),
            R"({"likes":["b"],"paints":[],"painteds":[],"times":{},"user_likes":["b"]})");
}

}  // namespace
}  // namespace tinfold::content
