/*
 * Checks the packed snapshot of the shared counters. Write takes the catalogue's names, the
 * counters and a time and gives gzip data; Read turns that, or the unpacked text, back into
 * counters in catalogue order. Texts that Write would not produce are packed by hand and must be
 * refused, as must damaged streams.
 */
#include "remote/counters_snapshot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "codec/gzip.hpp"

namespace tinfold::content {
namespace {

// The result is dereferenced unchecked, so a failed compression is not reported as a test failure
// of its own.
std::vector<std::uint8_t> Gzip(const std::string& text) {
  return *codec::GzipCompress(
      std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

TEST(CountersSnapshot, KeepsTheCatalogueOrderAndFillsWhatTheNodeLacks) {
  OrderedMap<PictureSocial> node;
  node.Set("dog", {1, 2, 3, 4});
  // 2147483647 is the largest int32, so the top of the range must survive the trip unchanged.
  node.Set("cat", {2'000'000'000, 7, 0, 2'147'483'647});
  node.Set("gone", {9, 9, 9, 9});  // not in the catalogue
  // The name list decides both order and content: bird has no counters and gets zeros, and gone is
  // left out.
  auto file = CountersSnapshot::Write({"cat", "bird", "dog"}, node, "2027-01-02T17:00:00Z");
  ASSERT_TRUE(file) << file.error().Message;
  EXPECT_TRUE(codec::IsGzip(*file));

  auto read = CountersSnapshot::Read(*file);
  ASSERT_TRUE(read) << read.error().Message;
  OrderedMap<PictureSocial> expected;
  expected.Set("cat", {2'000'000'000, 7, 0, 2'147'483'647});
  expected.Set("bird", {});
  expected.Set("dog", {1, 2, 3, 4});
  EXPECT_EQ(*read, expected);

  // A server that unpacks it on the way (a gzip content encoding) hands over the text.
  auto text = codec::GzipDecompress(*file, CountersSnapshot::MaxTextBytes);
  ASSERT_TRUE(text);
  ASSERT_TRUE(CountersSnapshot::Read(*text));
  EXPECT_EQ(*CountersSnapshot::Read(*text), expected);
}

TEST(CountersSnapshot, WritesOnlyNamesTheDatabaseTakes) {
  EXPECT_FALSE(CountersSnapshot::Write({"a", "a"}, {}));
  EXPECT_FALSE(CountersSnapshot::Write({"a.b"}, {}));
  EXPECT_FALSE(CountersSnapshot::Write({""}, {}));
}

// Name becomes part of the test's name, where GoogleTest allows only letters, digits and
// underscores.
struct Refused {
  const char* Name;
  std::string Text;
};

class RefusedSnapshot : public ::testing::TestWithParam<Refused> {};

// The packing itself is sound, so a refusal can only come from the text inside.
TEST_P(RefusedSnapshot, IsAnError) {
  EXPECT_FALSE(CountersSnapshot::Read(Gzip(GetParam().Text)));
}

// One value per column, to match a list of one picture, so a row using it fails for its own defect
// and not for a length mismatch.
const std::string Arrays = R"("like":[1],"paint":[1],"painted":[1],"time":[1])";

INSTANTIATE_TEST_SUITE_P(
    CountersSnapshot, RefusedSnapshot,
    ::testing::Values(
        Refused{"NotJson", "{\"format\":1,"},
        Refused{"AnotherFormat", R"({"format":2,"pictures":["a"],)" + Arrays + "}"},
        Refused{"NoFormat", R"({"pictures":["a"],)" + Arrays + "}"},
        Refused{"NoPictures", R"({"format":1,)" + Arrays + "}"},
        Refused{
            "ShortColumn",
            R"({"format":1,"pictures":["a","b"],"like":[1,2],"paint":[1,2],"painted":[1],"time":[1,2]})"},
        Refused{"MissingColumn",
                R"({"format":1,"pictures":["a"],"like":[1],"paint":[1],"painted":[1]})"},
        Refused{
            "Negative",
            R"({"format":1,"pictures":["a"],"like":[-1],"paint":[1],"painted":[1],"time":[1]})"},
        Refused{
            "Fraction",
            R"({"format":1,"pictures":["a"],"like":[1.5],"paint":[1],"painted":[1],"time":[1]})"},
        Refused{
            "Beyond32Bits",
            R"({"format":1,"pictures":["a"],"like":[2147483648],"paint":[1],"painted":[1],"time":[1]})"},
        Refused{
            "RepeatedName",
            R"({"format":1,"pictures":["a","a"],"like":[1,1],"paint":[1,1],"painted":[1,1],"time":[1,1]})"},
        Refused{"NotAKey", R"({"format":1,"pictures":["a/b"],)" + Arrays + "}"}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST(CountersSnapshot, RefusesABrokenOrOversizedStream) {
  auto file = Gzip(R"({"format":1,"pictures":["a"],)" + Arrays + "}");
  // The intact stream must read first, or the refusals below would prove nothing.
  ASSERT_TRUE(CountersSnapshot::Read(file));
  auto cut = file;
  // A gzip stream ends in eight bytes, a checksum and the unpacked size; cutting six leaves that
  // trailer incomplete.
  cut.resize(cut.size() - 6);
  EXPECT_FALSE(CountersSnapshot::Read(cut));
  auto flipped = file;
  flipped[flipped.size() / 2] ^= 0x55;
  EXPECT_FALSE(CountersSnapshot::Read(flipped));

  // A trailer that promises more than a snapshot may hold is refused before inflating.
  auto bomb = file;
  // The size is stored low byte first, so 0x7f in the last byte claims about 2 GB.
  bomb[bomb.size() - 1] = 0x7f;
  EXPECT_FALSE(CountersSnapshot::Read(bomb));
  // The text is longer than 10 bytes, and the limit gives an error, not a shortened result.
  EXPECT_FALSE(codec::GzipDecompress(file, 10));
}

}  // namespace
}  // namespace tinfold::content
