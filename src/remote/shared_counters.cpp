#include "remote/shared_counters.hpp"

#include <charconv>
#include <limits>
#include <set>
#include <utility>

#include "platform/log.hpp"
#include "util/json_fields.hpp"

namespace tinfold::content {

namespace {

IdentityEndpoints Endpoints(const platform::Settings& settings, std::chrono::milliseconds timeout) {
  return IdentityEndpoints{settings.IdentityUrl, settings.TokenUrl, settings.IdentityApiKey,
                           timeout};
}

// The database refuses an update as a whole when one of its pictures is not in its catalogue
// node, which would hold every later change back: such changes are dropped before they are
// sent, as an imported picture's are (the database counts neither). Only the names found
// missing are dropped: a change the player made meanwhile waits for the next check.
// Returns how many names.
std::size_t DropUncounted(DatabaseTmp& pending, const std::set<std::string>& unlisted) {
  std::set<std::string> dropped;
  auto uncounted = [&](const std::string& name) {
    if (!IsSharedPictureName(name) || !unlisted.contains(name)) return false;
    dropped.insert(name);
    return true;
  };
  for (auto* list : {&pending.likes, &pending.paints, &pending.painteds}) {
    std::erase_if(*list, uncounted);
  }
  pending.times.EraseIf([&](const std::string& name, std::int32_t) { return uncounted(name); });
  if (pending.batch) {
    pending.batch->steps.EraseIf(
        [&](const std::string& name, const PictureSocial&) { return uncounted(name); });
    // Never applied (that was checked), so its number can go unused.
    if (pending.batch->steps.Empty()) pending.batch.reset();
  }
  return dropped.size();
}

}  // namespace

SharedCounters::SharedCounters(platform::WebClient& web, platform::Preferences& preferences,
                               const platform::Clock& clock, const platform::Settings& settings,
                               std::chrono::milliseconds timeout)
    : Session(web, preferences, clock, Endpoints(settings, timeout)),
      Database(web, Session, settings.DatabaseUrl, timeout),
      Clock(clock),
      preferences(preferences),
      // An update that waited out the timeout may reach the server that much later.
      sendGap(std::chrono::duration_cast<std::chrono::seconds>(MinUpdateGap + timeout) +
              std::chrono::seconds(1)) {}

bool SharedCounters::SentRecently() const {
  auto text = preferences.GetString(SentAtKey, "");
  std::int64_t last = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), last);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  auto now = std::chrono::duration_cast<std::chrono::seconds>(Clock.Now().Utc.time_since_epoch());
  // A clock that went back says nothing about the gap; the database judges by its own.
  return now.count() >= last && now < std::chrono::seconds(last) + sendGap;
}

void SharedCounters::NoteSent() {
  auto now = std::chrono::duration_cast<std::chrono::seconds>(Clock.Now().Utc.time_since_epoch());
  preferences.SetString(SentAtKey, std::to_string(now.count()));
}

std::string SharedCounters::BatchUpdate(const SocialBatch& batch) {
  json::Json update = json::Json::object();
  auto increment = [&update](const std::string& name, const char* key, std::int32_t step) {
    if (step <= 0) return;
    json::Json sv = json::Json::object();
    sv["increment"] = step;
    json::Json value = json::Json::object();
    value[".sv"] = std::move(sv);
    update["pictures/" + name + "/" + key] = std::move(value);
  };
  for (const auto& [name, step] : batch.steps) {
    increment(name, PictureSocial::LikeKey, step.like);
    increment(name, PictureSocial::PaintKey, step.paint);
    increment(name, PictureSocial::PaintedKey, step.painted);
    increment(name, PictureSocial::TimeKey, step.time);
  }
  update["devices/" + batch.user + "/batch"] = batch.number;
  // The server's time of this update: the rules take the next one a minute later.
  json::Json now = json::Json::object();
  now[".sv"] = "timestamp";
  update["devices/" + batch.user + "/at"] = std::move(now);
  return json::Dump(update);
}

platform::Task<Result<std::int32_t>> SharedCounters::AppliedBatch(std::string user) {
  auto text = co_await Database.Get("devices/" + user + "/batch", 1024);
  if (!text) co_return std::unexpected(text.error());
  auto value = json::Json::parse(*text, nullptr, false);
  if (value.is_null()) co_return 0;
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::max()) {
    co_return Fail("the device's batch number is not a number");
  }
  co_return static_cast<std::int32_t>(value.get<std::int64_t>());
}

platform::Task<Result<std::set<std::string>>> SharedCounters::UncountedPictures(
    const DatabaseTmp& pending) {
  // Only the entries of the pictures about to be sent, a few bytes each: the whole node
  // grows with the catalogue, and every device sends every day.
  std::set<std::string> asked;
  auto ask = [&](const std::string& name) {
    if (IsSharedPictureName(name) && IsDatabaseKey(name)) asked.insert(name);
  };
  for (const auto* list : {&pending.likes, &pending.paints, &pending.painteds}) {
    for (const auto& name : *list) ask(name);
  }
  for (const auto& entry : pending.times) ask(entry.first);
  if (pending.batch) {
    for (const auto& entry : pending.batch->steps) ask(entry.first);
  }
  std::set<std::string> unlisted;
  for (const auto& name : asked) {
    auto text = co_await Database.Get("catalog/" + name, 64);
    if (!text) co_return std::unexpected(text.error());
    auto value = json::Json::parse(*text, nullptr, false);
    // A garbled answer says nothing: only the database's null drops a picture's changes.
    if (value.is_discarded()) co_return Fail("the catalogue entry of " + name + " is garbled");
    if (value.is_null()) unlisted.insert(name);
  }
  // None listed: most likely the operator has not written this release's catalogue yet,
  // and that omission must not cost the changes.
  if (!asked.empty() && unlisted.size() == asked.size()) {
    co_return Fail("the database's catalogue lists none of the pictures to send");
  }
  co_return unlisted;
}

platform::Task<Result<void>> SharedCounters::Flush(DatabaseTmp& pending, SavePending save) {
  // Signs in (or up) first: the batch is numbered for the user the token belongs to.
  auto token = co_await Session.IdToken();
  if (!token) co_return std::unexpected(token.error());
  const std::string user = Session.UserId();
  if (!IsDatabaseKey(user)) co_return Fail("the user id is not a database key");

  std::optional<std::int32_t> applied;
  if (pending.batch) {
    auto last = co_await AppliedBatch(pending.batch->user);
    if (!last) co_return std::unexpected(last.error());
    if (*last >= pending.batch->number) {
      pending.batch.reset();  // an earlier attempt arrived; its answer was lost
    } else if (pending.batch->user != user) {
      // The identity was replaced since the batch was numbered: number it again.
      auto mine = co_await AppliedBatch(user);
      if (!mine) co_return std::unexpected(mine.error());
      applied = *mine;
      pending.batch->user = user;
      pending.batch->number = *mine + 1;
    } else {
      applied = *last;
    }
  }
  if (!pending.batch && !pending.HasSharedChanges()) {
    // Nothing to send; a batch found applied above leaves the file.
    co_await save();
    co_return Result<void>{};
  }
  if (SentRecently()) {
    // The database takes one update a minute from a device and would refuse this one:
    // everything stays pending, numbered or not, for the next flush.
    platform::LogInfo("shared counters: sent less than a minute ago; the changes wait");
    co_await save();
    co_return Result<void>{};
  }
  auto unlisted = co_await UncountedPictures(pending);
  if (!unlisted) co_return std::unexpected(unlisted.error());
  if (auto dropped = DropUncounted(pending, *unlisted)) {
    platform::LogInfo("shared counters: ", dropped,
                      " pictures are not in the database's catalogue; their changes are dropped");
  }
  if (!pending.batch) {
    if (!applied) {
      auto mine = co_await AppliedBatch(user);
      if (!mine) co_return std::unexpected(mine.error());
      applied = *mine;
    }
    pending.StartBatch(*applied + 1, user);
  }
  // On disk before it leaves: a run killed after the write finds it in the next run.
  if (!co_await save()) co_return Fail("the pending changes cannot be stored");
  if (!pending.batch) co_return Result<void>{};

  NoteSent();  // before it leaves: a run killed meanwhile still spaces the next one
  auto sent = co_await Database.Patch(BatchUpdate(*pending.batch));
  if (!sent) co_return std::unexpected(sent.error());
  pending.batch.reset();
  // Should this write fail, the next run finds the batch applied.
  co_await save();
  co_return Result<void>{};
}

platform::Task<Result<OrderedMap<PictureSocial>>> SharedCounters::ReadCounters() {
  auto text = co_await Database.Get("pictures", MaxNodeBytes);
  if (!text) co_return std::unexpected(text.error());
  co_return ParseSocialNode(*text);
}

}  // namespace tinfold::content
