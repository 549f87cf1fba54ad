#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/result.hpp"
#include "records/social_records.hpp"
#include "util/ordered_map.hpp"

namespace tinfold::content {

// The shared counters as the content server publishes them, so the daily read of every
// device costs the database nothing: one gzip-compressed JSON object
//
//   {"format":1,"taken":"2027-01-02T17:00:00Z","pictures":["cat","dog"],
//    "like":[4,0],"paint":[9,2],"painted":[3,1],"time":[5400,900]}
//
// (members in any order) with one entry of each array per picture, in the catalogue's
// order: the names once, not once per counter as the node has them. An operator's
// command reads the database node once and writes it; a CDN or static host serves it.
struct CountersSnapshot {
  static constexpr int Format = 1;
  // Its name below the content server's base address, and of its copy in the data folder.
  static constexpr const char* FileName = "counters.json.gz";
  // Bounds for what a device accepts: the compressed file and its text (about 40 bytes a
  // picture once unpacked, so both leave room for far more than 100,000 pictures).
  static constexpr std::size_t MaxFileBytes = 8 * 1024 * 1024;
  static constexpr std::size_t MaxTextBytes = 32 * 1024 * 1024;

  // The counters of `names`, in that order, from a node's counters (a name the node
  // lacks has zeros; children not named are left out). `taken` is an ISO 8601 time, or
  // empty. Names that are not database keys, or repeated, fail.
  static Result<std::vector<std::uint8_t>> Write(const std::vector<std::string>& names,
                                                 const OrderedMap<PictureSocial>& node,
                                                 const std::string& taken = {});
  // The counters, picture by picture. Takes the file gzip-compressed or already unpacked
  // (a server that sends it with a gzip content encoding). Refuses anything that is not
  // exactly the form above: another format, arrays of other lengths, counters that are
  // negative, not integers or beyond 32 bits, repeated names.
  static Result<OrderedMap<PictureSocial>> Read(std::span<const std::uint8_t> file);
};

}  // namespace tinfold::content
