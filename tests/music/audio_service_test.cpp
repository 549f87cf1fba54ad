// The music service against a content server on 127.0.0.1 (cpp-httplib), with the
// real web client and package loader, a silent player and the data folder in memory.
#include "music/audio_service.hpp"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "platform/desktop/curl_web_client.hpp"
#include "platform/desktop/zip_music_package.hpp"
#include "platform/folders.hpp"
#include "platform/headless/log_capture.hpp"
#include "platform/headless/silent_music_player.hpp"
#include "support/headless_harness.hpp"
#include "support/zip_writer.hpp"

namespace tinfold::engagement {
namespace {

using namespace std::chrono_literals;
using platform::Bytes;
using testsupport::MakeZip;
using testsupport::ReadFileBytes;

const std::string Assets = TINFOLD_ASSETS_DIR;

// Two packages told apart by their number of tracks.
const Bytes& Track() {
  // The file is read on the first call only; later calls hand out a reference to the same bytes,
  // which stay valid until the program ends.
  static const Bytes track = ReadFileBytes(Assets + "/music/still_water.ogg");
  return track;
}
const Bytes& ServerPackage() {
  static const Bytes package =
      MakeZip({{"a.ogg", Track()}, {"b.ogg", Track()}, {"c.ogg", Track()}});
  return package;
}
const Bytes& OlderPackage() {
  static const Bytes package = MakeZip({{"old.ogg", Track()}});
  return package;
}

// The content server: "config.txt" and "music", each answering as the test sets it.
class ContentServer {
 public:
  // Whole sends the body as set, Error gives status 500 without it, Cut breaks off halfway, and
  // Slow holds the reply back before sending it whole.
  enum class Answer { Whole, Error, Cut, Slow };

  ContentServer() {
    server.Get("/config.txt", [this](const httplib::Request&, httplib::Response& response) {
      Serve("config.txt", response);
    });
    server.Get("/music", [this](const httplib::Request&, httplib::Response& response) {
      Serve("music", response);
    });
    // Binding on this thread means the port is known before the listener starts, so Url() is right
    // as soon as the constructor returns. The wait below keeps a test from asking, or the
    // destructor from stopping, before the server runs.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~ContentServer() {
    {
      // The flag is set under the lock so that a handler about to wait in Serve cannot miss it.
      // Without the release, a Slow handler would keep its thread, and with it the join below,
      // waiting for up to 20 seconds.
      std::lock_guard lock(mutex);
      released = true;
    }
    release.notify_all();
    server.stop();
    thread.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
  int Requests(const std::string& name) {
    std::lock_guard lock(mutex);
    // A name that was never asked for gets an entry of 0 here, so tests can check for no requests
    // without a special case.
    return requests[name];
  }

  void Version(std::string text, Answer answer = Answer::Whole) {
    // The handlers look the answer up on each request, so a new one takes effect from the next
    // request on, also between two starts of the same device.
    std::lock_guard lock(mutex);
    answers["config.txt"] = {Bytes(text.begin(), text.end()), answer};
  }
  void Package(Bytes bytes, Answer answer = Answer::Whole) {
    std::lock_guard lock(mutex);
    answers["music"] = {std::move(bytes), answer};
  }

 private:
  struct Served {
    Bytes Body;
    Answer How = Answer::Whole;
  };

  void Serve(const std::string& name, httplib::Response& response) {
    Served served;
    {
      // The wait below gives the mutex up while it sleeps. The request is counted before that, so
      // Requests() already shows a Slow request while it is still being held.
      std::unique_lock lock(mutex);
      ++requests[name];
      // A copy, since the body is moved out further down and the same answer has to serve later
      // requests too.
      served = answers[name];
      // Held back until the test ends.
      if (served.How == Answer::Slow) release.wait_for(lock, 20s, [this] { return released; });
    }
    if (served.How == Answer::Error) {
      response.status = 500;
      return;
    }
    if (served.How == Answer::Cut) {
      // The length of the whole body is announced, half of it is sent, then the
      // connection closes.
      auto body = std::make_shared<Bytes>(std::move(served.Body));
      // httplib calls the provider after Serve has returned, so the lambda shares ownership of the
      // body.
      response.set_content_provider(
          body->size(), "application/octet-stream",
          [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            // For a body of 1001 bytes the first call comes with offset 0 and writes 500; the next
            // comes with offset 500 and returns false, which ends the transfer 501 bytes short.
            if (offset >= body->size() / 2) return false;
            sink.write(reinterpret_cast<const char*>(body->data()), body->size() / 2);
            return true;
          });
      return;
    }
    response.set_content(std::string(served.Body.begin(), served.Body.end()),
                         "application/octet-stream");
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  // Guards released, requests and answers, which the test's thread and the server's handler
  // threads share.
  std::mutex mutex;
  std::condition_variable release;
  bool released = false;
  std::map<std::string, int> requests;
  // Unless a test says otherwise, the server offers version 1 and the package of three tracks.
  std::map<std::string, Served> answers{{"config.txt", {{'1'}}}, {"music", {ServerPackage()}}};
};

// The device: data folder and preferences that last across starts.
struct Device : testsupport::HeadlessHarness {
  platform::LogCapture log;
  ContentServer server;
  // Declared after the server, so it is destroyed before it, while the server can still answer.
  platform::CurlWebClient curl{runner};
  platform::SilentMusicPlayer player{scheduler};
  std::shared_ptr<content::PlayerService> playerService;
  std::unique_ptr<AudioService> audio;
  int loadDoneCalls = 0;

  // The service is built on the player, the web client, the runner and the data folder, so it goes
  // before any of them.
  ~Device() { audio.reset(); }

  void Store(const Bytes& package, int version) {
    // File and version are written directly, as if an earlier start had downloaded them; no
    // request is counted for it.
    fs.Files()[AudioService::MusicFile] = package;
    prefs.SetInt("muv", version);
  }
  bool Stored(const Bytes& package) {
    auto it = fs.Files().find(AudioService::MusicFile);
    // Compares every byte, so a package that was only partly overwritten would not pass for either
    // one.
    return it != fs.Files().end() && it->second == package;
  }
  bool HasFile() { return fs.Files().contains(AudioService::MusicFile); }
  void Settle() { DrainUntilQuiet(200, true); }

  // One start of the game: a new service on the preferences as they are.
  void Start(const std::string& contentServer = "") {
    // The old service points to the old playerService through Player, so it has to go before that
    // is replaced.
    audio.reset();
    playerService = std::make_shared<content::PlayerService>(prefs, clock);
    audio = std::make_unique<AudioService>(
        player, AudioService::Platform{fs, curl, runner,
                                       std::make_shared<platform::ZipMusicPackageReader>(),
                                       contentServer.empty() ? server.Url() : contentServer, 7});
    // Player and LoadDone are set before Initialize, so that nothing it starts can run without
    // them.
    audio->Player = playerService.get();
    // The count runs on over all starts of one device; it is not set back here.
    audio->LoadDone = [this] { ++loadDoneCalls; };
    audio->Initialize();
    // A failed ASSERT leaves only this function; the test that called Start carries on with its
    // next line.
    ASSERT_TRUE(Pump([this] { return !audio->IsLoading(); })) << "the loading did not end";
  }
};

// What stands before the first hash must be one whole number, with white space allowed around it:
// "8\r\n#note" gives 8, while "7x#" and "7 8" give -1. The number must also fit 32 bits with its
// sign, so 2147483648, one past the largest, gives -1 as well.
TEST(MusicVersion, IsTheNumberBeforeTheFirstHash) {
  const struct {
    const char* Text;
    std::int32_t Version;
  } cases[] = {{"7#x", 7},  {"7", 7},    {"12#3#4", 12},    {" 8 \n", 8}, {"8\r\n#note", 8},
               {"-3#", -3}, {"", -1},    {"x", -1},         {"#7", -1},   {"7x#", -1},
               {"7 8", -1}, {"1.5", -1}, {"2147483648", -1}};
  for (const auto& c : cases) EXPECT_EQ(ParseMusicVersion(c.Text), c.Version) << c.Text;
}

TEST(AudioService, TheStartFollowsTheDecisionTable) {
  const struct {
    const char* What;
    bool Stored;
    int StoredVersion;
    const char* Server;  // null: the version request fails
    bool Downloads;
    int VersionAfter;
    // Shows which package was loaded: 3 tracks for ServerPackage, 1 for OlderPackage.
    std::size_t Tracks;
  } cases[] = {
      {"no package: downloads", false, 0, "3#first", true, 3, 3},
      {"the same version: the stored package", true, 3, "3", false, 3, 1},
      {"no answer: the stored package", true, 7, nullptr, false, 7, 1},
      {"an older package: downloads again", true, 7, "8", true, 8, 3},
      {"no answer and no package: downloads and stores -1", false, 5, nullptr, true, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Device d;
    if (c.Stored) d.Store(OlderPackage(), c.StoredVersion);
    // A version without its file: in the last row the 5 left in the preferences must not count as
    // a stored package.
    if (!c.Stored) d.prefs.SetInt("muv", c.StoredVersion);
    if (c.Server) {
      d.server.Version(c.Server);
    } else {
      d.server.Version("", ContentServer::Answer::Error);
    }
    d.Start();
    EXPECT_EQ(d.server.Requests("config.txt"), 1);
    EXPECT_EQ(d.server.Requests("music"), c.Downloads ? 1 : 0);
    // The new version has to reach both the running PlayerService and the preferences that the
    // next start reads.
    EXPECT_EQ(d.playerService->MusicVersion, c.VersionAfter);
    EXPECT_EQ(d.prefs.GetInt("muv", 0), c.VersionAfter);
    EXPECT_EQ(d.audio->TrackCount(), c.Tracks);
    EXPECT_TRUE(d.audio->IsLoadDone());
    EXPECT_EQ(d.loadDoneCalls, 1);
    // The test never calls Play: the first track starts by itself once loading is done.
    EXPECT_EQ(d.player.Plays(), 1);
    EXPECT_TRUE(d.player.IsPlaying());
    EXPECT_TRUE(d.Stored(c.Downloads ? ServerPackage() : OlderPackage()));
  }
}

TEST(AudioService, ADownloadedPackageIsUsedAtTheNextStartWithoutAsking) {
  Device d;
  d.server.Version("4");
  d.Start();
  ASSERT_EQ(d.server.Requests("music"), 1);
  d.Start();
  // The version is requested at both starts, but the package only at the first, because the stored
  // 4 equals the answer.
  EXPECT_EQ(d.server.Requests("config.txt"), 2);
  EXPECT_EQ(d.server.Requests("music"), 1);
  EXPECT_EQ(d.audio->TrackCount(), 3u);
  // A failed version request left -1; the next start with an answer downloads again.
  d.server.Version("", ContentServer::Answer::Error);
  // With the file gone and no version answer, this start has to download, which is the second
  // request for the package and stores -1.
  d.fs.Files().erase(AudioService::MusicFile);
  d.Start();
  EXPECT_EQ(d.playerService->MusicVersion, -1);
  d.server.Version("4");
  d.Start();
  // The third download: -1 differs from 4, so the package is fetched again although a good one is
  // stored.
  EXPECT_EQ(d.server.Requests("music"), 3);
  EXPECT_EQ(d.playerService->MusicVersion, 4);
}

TEST(AudioService, WithMusicOffItLoadsAndPlaysNothingUntilSwitchedOn) {
  Device d;
  d.prefs.SetInt("moo", 0);
  d.Start();
  // With nothing to load, loading still counts as done and LoadDone is still called.
  EXPECT_TRUE(d.audio->IsLoadDone());
  EXPECT_EQ(d.loadDoneCalls, 1);
  EXPECT_EQ(d.player.Plays(), 0);
  // Play has no effect while the music is off.
  d.audio->Play();
  EXPECT_EQ(d.player.Plays(), 0);

  d.playerService->SetMusicOnOff(true);
  d.audio->Play();
  d.audio->Play();  // once: a track that plays is not started again
  EXPECT_EQ(d.player.Plays(), 1);
  d.audio->Stop();
  EXPECT_FALSE(d.player.IsPlaying());
  d.audio->Play();
  EXPECT_EQ(d.player.Plays(), 2);
  // A track plays once to its end; only Play starts the next.
  d.scheduler.Tick(300);
  EXPECT_FALSE(d.player.IsPlaying());
}

// IsLoading ends here while IsLoadDone stays false, which is how a failed load shows. The older
// package is kept on disk but is not played in place of the new one.
TEST(AudioService, AFailedDownloadLeavesTheStoredPackageAndNoMusic) {
  for (auto answer : {ContentServer::Answer::Cut, ContentServer::Answer::Error}) {
    Device d;
    d.Store(OlderPackage(), 7);
    d.server.Version("8");
    d.server.Package(ServerPackage(), answer);
    d.Start();
    EXPECT_EQ(d.server.Requests("music"), 1);
    EXPECT_TRUE(d.Stored(OlderPackage()));
    // The version stays at 7 along with its package, so the next start again finds 8 on the server
    // and tries once more.
    EXPECT_EQ(d.prefs.GetInt("muv", 0), 7);
    EXPECT_FALSE(d.audio->IsLoadDone());
    EXPECT_EQ(d.loadDoneCalls, 0);
    EXPECT_EQ(d.player.Plays(), 0);
  }
}

TEST(AudioService, APackageThatIsNotMusicIsNeverKept) {
  // One entry that is not a track is enough to have the whole package refused, even beside a good
  // one.
  Bytes notMusic = MakeZip({{"a.ogg", Track()}, {"readme.txt", testsupport::TextBytes("hi")}});
  Bytes crafted = MakeZip({{"../../escape.ogg", Track()}});
  for (const Bytes* package : {&notMusic, &crafted}) {
    // Downloaded: refused before it replaces anything, its version not stored.
    {
      Device d;
      d.Store(OlderPackage(), 1);
      d.server.Version("2");
      d.server.Package(*package);
      d.Start();
      EXPECT_TRUE(d.Stored(OlderPackage()));
      EXPECT_EQ(d.prefs.GetInt("muv", 0), 1);
      EXPECT_FALSE(d.audio->IsLoadDone());
    }
    // Found stored: deleted, so the next start downloads a good one.
    Device d;
    // Stored and served version are both 1, so the service takes the stored file and finds out
    // only when reading it that it is no use.
    d.Store(*package, 1);
    d.server.Version("1");
    d.Start();
    EXPECT_FALSE(d.HasFile());
    EXPECT_FALSE(d.audio->IsLoadDone());
    // The start that deletes the file does not download in its place; that is left to the next
    // start, which downloads although the versions agree.
    EXPECT_EQ(d.server.Requests("music"), 0);
    d.Start();
    EXPECT_EQ(d.server.Requests("music"), 1);
    EXPECT_TRUE(d.Stored(ServerPackage()));
    EXPECT_TRUE(d.audio->IsLoadDone());
  }
}

TEST(AudioService, CancelAtQuitStopsASlowRequestAndTheMusic) {
  Device d;
  d.server.Version("1", ContentServer::Answer::Slow);
  // Set up by hand because Start() waits for loading to end, and the held request would keep it
  // waiting.
  d.playerService = std::make_shared<content::PlayerService>(d.prefs, d.clock);
  d.audio = std::make_unique<AudioService>(
      d.player, AudioService::Platform{d.fs, d.curl, d.runner,
                                       std::make_shared<platform::ZipMusicPackageReader>(),
                                       d.server.Url(), 1});
  d.audio->Player = d.playerService.get();
  d.audio->LoadDone = [&] { ++d.loadDoneCalls; };
  d.audio->Initialize();
  // Cancelling only once the server has counted the request makes sure that it is really under
  // way.
  ASSERT_TRUE(d.Pump([&] { return d.server.Requests("config.txt") == 1; }));
  d.audio->Cancel();
  EXPECT_FALSE(d.audio->IsLoading());
  d.Settle();  // whatever still arrives finds the flow gone
  EXPECT_EQ(d.server.Requests("music"), 0);
  EXPECT_EQ(d.loadDoneCalls, 0);

  // With the tracks playing, Cancel stops them and lets them go.
  Device playing;
  playing.Start();
  ASSERT_TRUE(playing.player.IsPlaying());
  playing.audio->Cancel();
  EXPECT_FALSE(playing.player.IsPlaying());
  EXPECT_EQ(playing.audio->TrackCount(), 0u);
}

// The installed package is read where it is: a data folder holds no copy of it, and the
// copy an earlier version made there goes.
TEST(AudioService, ThePackageOnThisMachineIsReadInPlace) {
  Device d;
  // This is the copy in the data folder that has to be gone after the start.
  d.Store(ServerPackage(), 1);
  d.Start(platform::FileUrl(Assets) + "/content/");
  EXPECT_TRUE(d.audio->IsLoadDone());
  EXPECT_GE(d.audio->TrackCount(), 3u);
  EXPECT_EQ(d.loadDoneCalls, 1);
  EXPECT_FALSE(d.HasFile());
  d.Start(platform::FileUrl(Assets) + "/content/");
  EXPECT_TRUE(d.audio->IsLoadDone());
  EXPECT_FALSE(d.HasFile());
  // With a file URL as content server, neither the version nor the package is requested over HTTP.
  EXPECT_EQ(d.server.Requests("music") + d.server.Requests("config.txt"), 0);
}

// The package the game ships as its default content server.
TEST(AudioService, TheShippedPackageHoldsThreeCalmTracksOfAMinuteOrMore) {
  auto config = ReadFileBytes(Assets + "/content/config.txt");
  // A text that cannot be read as a version gives -1 and fails here too.
  EXPECT_GE(ParseMusicVersion(std::string(config.begin(), config.end())), 1);
  auto tracks = platform::ZipMusicPackageReader().Read(ReadFileBytes(Assets + "/content/music"),
                                                       platform::CancellationToken());
  ASSERT_TRUE(tracks) << tracks.error().Message;
  ASSERT_GE(tracks->size(), 3u);
  for (const auto& track : *tracks) EXPECT_GE(track.Seconds, 60) << track.Name;
}

}  // namespace
}  // namespace tinfold::engagement
