// The fake's content server: the counters' snapshot and, when given a folder, its files.
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fake_services.hpp"
#include "remote/counters_snapshot.hpp"

namespace tinfold::fakes {

void FakeServices::PublishSnapshot() {
  std::lock_guard lock(mutex);
  content::OrderedMap<content::PictureSocial> counters;
  std::vector<std::string> names;
  auto node = root.find("pictures");
  if (node != root.end() && node->is_object()) {
    auto parsed = content::ParseSocialNode(node->dump());
    if (parsed) counters = std::move(*parsed);
  }
  for (const auto& [name, social] : counters) names.push_back(name);
  auto file = content::CountersSnapshot::Write(names, counters);
  if (!file) throw std::runtime_error("snapshot: " + file.error().Message);
  snapshot.assign(file->begin(), file->end());
  // A content hash, as static hosts and CDNs make them: the same file keeps its ETag.
  snapshotEtag = "\"" + std::to_string(std::hash<std::string>{}(snapshot)) + "\"";
}

void FakeServices::WithdrawSnapshot() {
  std::lock_guard lock(mutex);
  snapshot.clear();
  snapshotEtag.clear();
}

int FakeServices::SnapshotBodiesSent() const {
  std::lock_guard lock(mutex);
  return snapshotBodies;
}

void FakeServices::Content(const httplib::Request& request, httplib::Response& response) {
  const std::string name = request.path.substr(std::string_view("/content/").size());
  if (request.method != "GET" && request.method != "HEAD") {
    response.status = 405;
    return;
  }
  if (name == content::CountersSnapshot::FileName) {
    std::lock_guard lock(mutex);
    if (snapshot.empty()) {
      response.status = 404;
      return;
    }
    response.set_header("ETag", snapshotEtag);
    if (request.get_header_value("If-None-Match") == snapshotEtag) {
      response.status = 304;
      return;
    }
    response.status = 200;
    ++snapshotBodies;
    response.set_content(snapshot, "application/gzip");
    return;
  }
  // Plain names only: the folder's own files, nothing above it.
  bool plain = !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
  std::filesystem::path file = std::filesystem::path(options.ContentDir) / name;
  std::ifstream in(file, std::ios::binary);
  if (options.ContentDir.empty() || !plain || !std::filesystem::is_regular_file(file) || !in) {
    response.status = 404;
    return;
  }
  response.status = 200;
  response.set_content(std::string(std::istreambuf_iterator<char>(in), {}),
                       "application/octet-stream");
}

}  // namespace tinfold::fakes
