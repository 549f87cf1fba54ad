/*
 * Gives content tests a data folder and a web that live in memory. What Package takes is served as
 * a successful answer under the packaged address, the one the file helpers are built with, while
 * Put, Text and Has work directly on the map behind the data folder. Settle runs the queue and the
 * frame loop until both stay quiet.
 */
#pragma once

#include <string>
#include <utility>

#include "platform/headless/log_capture.hpp"
#include "records/file_helpers.hpp"
#include "support/headless_harness.hpp"
#include "support/picture_records.hpp"

namespace tinfold::content::testing {

inline constexpr const char* PackagedUrl = "file:///packaged/";

// The headless platform of one test, with the packaged files served by address.
struct ContentHarness : testsupport::HeadlessHarness {
  FileHelpers files{fs, web, PackagedUrl};

  void Package(const std::string& path, const std::string& bytes) {
    web.Serve(PackagedUrl + path, platform::FakeWebClient::Ok(bytes));
  }
  void Package(const std::string& path, const platform::Bytes& bytes) {
    Package(path, std::string(bytes.begin(), bytes.end()));
  }
  void Put(const std::string& path, const std::string& text) {
    fs.Files()[path] = platform::Bytes(text.begin(), text.end());
  }
  void Put(const std::string& path, platform::Bytes bytes) { fs.Files()[path] = std::move(bytes); }
  // An absent file reads as "<missing>", so an expectation can tell it from an empty one.
  std::string Text(const std::string& path) {
    auto it = fs.Files().find(path);
    return it == fs.Files().end() ? std::string("<missing>")
                                  : std::string(it->second.begin(), it->second.end());
  }
  bool Has(const std::string& path) { return fs.Files().contains(path); }

  // Drains until nothing more arrives for a while (work of unknown length).
  void Settle() { DrainUntilQuiet(200, true); }
};

using platform::LogCapture;
using testsupport::ContainerBytes;
using testsupport::MakePicture;
using testsupport::RecordBytes;

}  // namespace tinfold::content::testing
