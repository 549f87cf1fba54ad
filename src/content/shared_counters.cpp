/*
 * Sends a device's pending picture changes to the realtime database as one numbered batch and
 * reads back the totals. Flush drives the work: it gets a token and user id from Session, compares
 * the stored batch number through AppliedBatch, has the pending record form or renumber a batch,
 * saves that record, and only then patches the database with the text from BatchUpdate. The
 * pending record belongs to the caller and is changed in place across suspension points, so it
 * must outlive the flush.
 */
#include "content/shared_counters.hpp"

#include <limits>
#include <utility>

#include "content/json_fields.hpp"

namespace tinfold::content {

namespace {

IdentityEndpoints Endpoints(const platform::Settings& settings, std::chrono::milliseconds timeout) {
  return IdentityEndpoints{settings.IdentityUrl, settings.TokenUrl, settings.IdentityApiKey,
                           timeout};
}

}  // namespace

// Session is declared before Database in the class and is therefore constructed first; Database
// receives it here, so the two declarations must keep that order.
SharedCounters::SharedCounters(platform::WebClient& web, platform::Preferences& preferences,
                               const platform::Clock& clock, const platform::Settings& settings,
                               std::chrono::milliseconds timeout)
    : Session(web, preferences, clock, Endpoints(settings, timeout)),
      Database(web, Session, settings.DatabaseUrl, timeout),
      Clock(clock) {}

std::string SharedCounters::BatchUpdate(const SocialBatch& batch) {
  json::Json update = json::Json::object();
  // Steps of zero or less get no path at all. A picture "cat" with two likes and nothing else
  // yields the single entry "pictures/cat/like" holding {".sv":{"increment":2}}.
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
  return json::Dump(update);
}

// `user` is taken by value so that the coroutine owns its copy while it is suspended.
platform::Task<Result<std::int32_t>> SharedCounters::AppliedBatch(std::string user) {
  auto text = co_await Database.Get("devices/" + user + "/batch", 1024);
  if (!text) co_return std::unexpected(text.error());
  // With exceptions off, broken text gives a discarded value, which is neither null nor an integer
  // and so ends in the failure below.
  auto value = json::Json::parse(*text, nullptr, false);
  if (value.is_null()) co_return 0;
  // The largest 32-bit value is refused too, so that Flush can add 1 to the result without
  // overflow. An unsigned number beyond the 64-bit signed range turns negative in the conversion
  // and is refused as well.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
      value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::max()) {
    co_return Fail("the device's batch number is not a number");
  }
  co_return static_cast<std::int32_t>(value.get<std::int64_t>());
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
    // With batch 5 pending, a stored 5 means it was applied and must not be sent again, while a
    // stored 4 means it is still to be sent under the same number.
    if (*last >= pending.batch->number) {
      pending.batch.reset();  // an earlier attempt arrived; its answer was lost
    } else if (pending.batch->user != user) {
      // The identity was replaced since the batch was numbered: number it again.
      auto mine = co_await AppliedBatch(user);
      if (!mine) co_return std::unexpected(mine.error());
      applied = *mine;
      pending.batch->user = user;
      // The steps stay as they are. If the new user's last applied number is 2, the batch goes out
      // as 3, whatever its old number was.
      pending.batch->number = *mine + 1;
    } else {
      applied = *last;
    }
  }
  // A batch still pending here goes out alone, and the changes in the lists wait, so one flush
  // sends at most one batch.
  if (!pending.batch) {
    if (!pending.HasSharedChanges()) {
      // Nothing to send; a batch found applied above leaves the file.
      co_await save();
      co_return Result<void>{};
    }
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

  auto sent = co_await Database.Patch(BatchUpdate(*pending.batch));
  // The batch stays pending on an error because the write may have arrived even though no good
  // answer came back; the number check in the next flush settles it.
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
