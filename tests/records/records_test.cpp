/*
 * Pins down the text of dates and saved records, and what their parsers refuse. Dates are built
 * from a wall time and an offset, formatted, and the ISO text is parsed back to the same value.
 * Records go through Parse and ToJson, and the written text is compared literally, so a changed
 * member order, name or spacing fails here.
 */
#include <gtest/gtest.h>

#include "platform/headless/virtual_clock.hpp"
#include "records/game_records.hpp"
#include "util/ascii.hpp"
#include "util/date_time.hpp"

namespace tinfold::content {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Local holds the wall time and the offset stands beside it without being subtracted, so 10:20 at
// 180 minutes is written as 10:20 with +03:00. A tick is 100 ns: 5000000 of them are half a
// second.
DateTime Date(int y, unsigned m, unsigned d, int h, int min, int s, std::int64_t ticks,
              int offsetMinutes) {
  DateTime date;
  date.Local = DateTime::LocalTicks(
                   std::chrono::local_days(std::chrono::year{y} / m / d).time_since_epoch()) +
               hours(h) + std::chrono::minutes(min) + seconds(s) + DateTime::Ticks(ticks);
  date.UtcOffset = std::chrono::minutes(offsetMinutes);
  return date;
}

// FormatIsoDate drops trailing zeros of the fraction, and the point too when nothing is left,
// while FormatRoundTripDate keeps seven digits: 5000000 ticks give .5 in one and .5000000 in the
// other. The unset date shows neither fraction nor offset in both.
TEST(DateText, WritesIsoWithTheOffsetAndTheShortestFraction) {
  struct Case {
    DateTime Date;
    const char* Iso;
    const char* RoundTrip;
  } cases[] = {
      {Date(2021, 5, 3, 10, 20, 30, 1234567, 180), "2021-05-03T10:20:30.1234567+03:00",
       "2021-05-03T10:20:30.1234567+03:00"},
      {Date(2021, 5, 3, 10, 20, 30, 5000000, 180), "2021-05-03T10:20:30.5+03:00",
       "2021-05-03T10:20:30.5000000+03:00"},
      {Date(2021, 5, 3, 10, 20, 30, 0, -570), "2021-05-03T10:20:30-09:30",
       "2021-05-03T10:20:30.0000000-09:30"},
      {DateTime::Unset(), "0001-01-01T00:00:00", "0001-01-01T00:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIsoDate(c.Date), c.Iso);
    EXPECT_EQ(FormatRoundTripDate(c.Date), c.RoundTrip);
    auto back = ParseIsoDate(c.Iso);
    ASSERT_TRUE(back) << c.Iso;
    EXPECT_EQ(*back, c.Date) << c.Iso;
  }
  // The year 1 text parses without error, so a caller must ask IsSet and not just whether parsing
  // worked.
  EXPECT_FALSE(ParseIsoDate("0001-01-01T00:00:00")->IsSet());
  EXPECT_EQ(FormatShortDate(Date(2021, 5, 3, 10, 0, 0, 0, 0)), "05/03/2021");
}

TEST(DateText, RefusesWhatIsNoDate) {
  // Among these are a day February lacks, a space in place of the T, eight fraction digits where
  // ticks allow seven, hour 24 and an offset hour of one digit.
  for (const char* bad : {"", "2021-02-30T10:00:00+00:00", "2021-05-03 10:20:30",
                          "2021-05-03T10:20:30.12345678+00:00", "2021-05-03T24:00:00Z",
                          "2021-05-03T10:20:30+3:00", "yesterday"}) {
    EXPECT_FALSE(ParseIsoDate(bad)) << bad;
  }
  // Z and an offset name the same instant.
  EXPECT_EQ(ParseIsoDate("2021-05-03T10:20:30Z")->Utc(),
            ParseIsoDate("2021-05-03T13:20:30+03:00")->Utc());
}

TEST(DateText, ReadsTheFirstVersionsDates) {
  // The clock's two hours become the offset of texts that carry none; the text with its own +03:00
  // keeps it.
  platform::VirtualClock clock({}, hours(2));
  auto us = ParseLegacyDate("05/03/2021 14:05:09", clock);
  ASSERT_TRUE(us);
  EXPECT_EQ(FormatIsoDate(*us), "2021-05-03T14:05:09+02:00");
  EXPECT_EQ(FormatIsoDate(*ParseLegacyDate("5/3/2021 2:05:09 PM", clock)),
            "2021-05-03T14:05:09+02:00");
  EXPECT_EQ(FormatIsoDate(*ParseLegacyDate("2021-05-03T14:05:09+03:00", clock)),
            "2021-05-03T14:05:09+03:00");
  EXPECT_FALSE(ParseLegacyDate("13/45/2021", clock));
  EXPECT_FALSE(ParseLegacyDate("", clock));
}

TEST(Ascii, CharactersOutsideAsciiBecomeOneQuestionMarkEach) {
  // One mark per character, however many bytes it takes: the accented letter has two and the emoji
  // four.
  EXPECT_EQ(ToAsciiText("caf\xC3\xA9 \xF0\x9F\x8E\xA8!"), "caf? ?!");
  const std::uint8_t bytes[] = {'a', 0xC3, 0xA9, 'b'};
  // Raw bytes are not joined into characters, so here the same two bytes give two marks.
  EXPECT_EQ(FromAsciiBytes(bytes), "a??b");
}

TEST(GameRecords, CatalogueKeepsItsOrderAndIgnoresUnknownMembers) {
  auto data = GameData::Parse(
      R"({"Checksum":"e1","Extra":[1,2],"Categories":["b","a"],)"
      R"("CategoriesPictures":{"b":["z"],"a":["y","z"]},)"
      R"("Pictures":{"z":{"Width":4,"Height":2,"Color":3,"Level":2,"IsBig":true,"PivotX":1,)"
      R"("PivotY":1,"Unknown":"x"},"y":{"Width":5},"m":{}}})");
  ASSERT_TRUE(data) << data.error().Message;
  EXPECT_EQ(data->Checksum, "e1");
  EXPECT_EQ(data->Categories, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(data->CategoriesPictures.At(0).first, "b");
  ASSERT_EQ(data->Pictures.Size(), 3u);
  EXPECT_EQ(data->Pictures.At(0).first, "z");
  EXPECT_EQ(data->Pictures.At(2).first, "m");
  EXPECT_EQ(*data->Pictures.IndexOf("y"), 1u);
  EXPECT_EQ(data->Pictures.At(0).second, (Picture{4, 2, 3, 2, true, 1, 1}));
  EXPECT_EQ(*data->Pictures.Find("y"), (Picture{5, 0, 0, 0, false, 0, 0}));
  // Written back in the order and with the names read.
  EXPECT_EQ(GameData::Parse(data->ToJson())->ToJson(), data->ToJson());
  // The 60 characters end with the third member's name, which shows that Extra, read between the
  // first two, is not written back.
  EXPECT_EQ(data->ToJson().substr(0, 60),
            R"({"Checksum":"e1","Categories":["b","a"],"CategoriesPictures")");
}

TEST(GameRecords, SaveIsWrittenCompactWithTheUnsetDate) {
  GameSave save;
  save.Pictures.Set("b", PictureSave{12, 30, Date(2021, 5, 3, 10, 20, 30, 5000000, 180), {}});
  save.Pictures.Set("a", PictureSave{4, 0, {}, {}});
  const std::string text = save.ToJson();
  EXPECT_EQ(text,
            R"({"Pictures":{"b":{"Size":12,"Time":30,"Start":"2021-05-03T10:20:30.5+03:00",)"
            R"("End":"0001-01-01T00:00:00"},"a":{"Size":4,"Time":0,"Start":"0001-01-01T00:00:00",)"
            R"("End":"0001-01-01T00:00:00"}}})");
  auto back = GameSave::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Pictures, save.Pictures);
  EXPECT_TRUE(back->Pictures.Find("b")->InProgress());
  EXPECT_FALSE(back->Pictures.Find("b")->End.IsSet());
}

TEST(GameRecords, NonAsciiNamesComeBackWithQuestionMarks) {
  GameImport import;
  import.Pictures.Set("ipx_\xC3\xA9t\xC3\xA9", Picture{2, 2, 1, -1, false, 1, 1});
  // The letters are replaced for good, so names that differ only in such letters end up as the
  // same key.
  auto text = import.ToJson();
  EXPECT_EQ(text.find('\xC3'), std::string::npos);
  auto back = GameImport::Parse(FromAsciiBytes(ToAsciiBytes(text)));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->Pictures.Contains("ipx_?t?"));
}

TEST(GameRecords, BrokenTextsAreErrors) {
  for (const char* bad :
       {"", "{", "[]", "null", R"({"Pictures":[]})", R"({"Pictures":{"a":{"Size":"big"}}})",
        R"({"Pictures":{"a":{"Size":1.5}}})", R"({"Pictures":{"a":{"Size":99999999999}}})",
        R"({"Pictures":{"a":{"Start":"soon"}}})"}) {
    // One bad entry refuses the whole record. 99999999999 does not fit 32 bits, and 1.5 is no
    // whole number.
    EXPECT_FALSE(GameSave::Parse(bad)) << bad;
  }
  // Missing members and nulls keep the defaults.
  auto save = GameSave::Parse(R"({"Pictures":{"a":{"Size":null,"Time":2.0}}})");
  ASSERT_TRUE(save);
  // 2.0 is taken as 2 because its fraction is zero, unlike the 1.5 above.
  EXPECT_EQ(*save->Pictures.Find("a"), (PictureSave{0, 2, {}, {}}));
  EXPECT_TRUE(GameSave::Parse("{}")->Pictures.Empty());
}

// A forged size would cost gigabytes when the picture opens, and wraps an int32 count.
TEST(GameRecords, EntriesOverTheSizeLimitMakeTheRecordBroken) {
  // 65536 times 65536 is 2^32, which wraps to 0 in 32 bits. 4097 by 1 is a tiny picture, so its
  // refusal shows that a single side is limited too, not just the product.
  for (const char* size : {R"("Width":65536,"Height":65536)", R"("Width":4097,"Height":1)",
                           R"("Width":1,"Height":45000)", R"("Width":-1,"Height":4)"}) {
    const std::string entry = std::string(R"({"Pictures":{"ipx_1":{)") + size + "}}}";
    auto import = GameImport::Parse(entry);
    ASSERT_FALSE(import) << size;
    EXPECT_NE(import.error().Message.find("ipx_1"), std::string::npos);
    EXPECT_FALSE(GameData::Parse(entry)) << size;
  }
  auto largest = GameImport::Parse(R"({"Pictures":{"ipx_1":{"Width":4096,"Height":4096}}})");
  ASSERT_TRUE(largest);
  EXPECT_EQ(largest->Pictures.Find("ipx_1")->CellCount(), 4096 * 4096);
}

}  // namespace
}  // namespace tinfold::content
