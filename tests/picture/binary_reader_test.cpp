/*
 * Writes values with the binary writer and reads them back, then checks that failed reads and
 * seeks report an error.
 */
#include <gtest/gtest.h>

#include <vector>

#include "picture/binary_reader.hpp"
#include "picture/binary_writer.hpp"

namespace tinfold::picture {
namespace {

TEST(BinaryReader, ReadsLittleEndianFromAnyStart) {
  BinaryWriter w;
  // The extra byte moves the integers to odd offsets, so reading cannot rely on alignment; 1 + 4 +
  // 8 gives the 13 bytes.
  w.WriteByte(0xAA);
  w.WriteInt32(-2);
  w.WriteInt64(0x0102030405060708LL);
  const auto bytes = w.Bytes();
  ASSERT_EQ(bytes.size(), 13u);
  EXPECT_EQ(bytes[1], 0xFE);  // least significant byte first

  BinaryReader r(bytes, 1);
  EXPECT_EQ(r.ReadInt32().value(), -2);
  EXPECT_EQ(r.ReadInt64().value(), 0x0102030405060708LL);
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(BinaryReader, RunningOutIsAnErrorAndKeepsThePosition) {
  const std::vector<std::uint8_t> bytes{1, 2, 3};
  BinaryReader r(bytes);
  ASSERT_TRUE(r.ReadByte().has_value());
  EXPECT_FALSE(r.ReadInt32().has_value());
  // Two bytes were left for a four-byte read, and the failure consumed neither.
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_FALSE(r.ReadBytes(3).has_value());
  EXPECT_EQ(r.ReadBytes(2).value().size(), 2u);
  EXPECT_FALSE(r.ReadByte().has_value());
  EXPECT_FALSE(r.Seek(4).has_value());
  // The end itself is a valid position; one past it is not.
  EXPECT_TRUE(r.Seek(3).has_value());
  // A start past the end is clamped, never read from.
  BinaryReader past(bytes, 10);
  EXPECT_EQ(past.Remaining(), 0u);
  EXPECT_FALSE(past.ReadByte().has_value());
}

}  // namespace
}  // namespace tinfold::picture
