/*
 * Carries out web requests as blocking libcurl transfers and passes the results to the main
 * thread. Send queues a request on the transfer pool, where a thread runs Perform; that sets up an
 * easy handle and blocks while libcurl calls OnHeader, OnBody and OnProgress with the same
 * Transfer. The callbacks fill the response or stop the transfer, and Perform turns the return
 * code and the status into a WebResult. The shared closing flag links the destructor to running
 * transfers: OnProgress polls it, and Send's job checks it before and after Perform.
 */
#include "platform/desktop/curl_web_client.hpp"

#include <curl/curl.h>

#include <cctype>
#include <memory>
#include <mutex>

#include "platform/log.hpp"

namespace tinfold::platform {
namespace {

// The state the callbacks share during one transfer. It lives on Perform's stack and the callbacks
// run inside curl_easy_perform on the same thread, so it needs no lock. Only the abort flag, which
// may be null, is set from other threads.
struct Transfer {
  const WebRequest* request;
  const std::atomic<bool>* abort;
  WebResponse response;
  // Tells our own size refusal from other write errors, which libcurl reports with the same code.
  bool tooLarge = false;
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  auto* bytes = reinterpret_cast<std::uint8_t*>(data);
  std::size_t limit = transfer->request->MaxBodyBytes;
  // With a limit of 100 and 90 bytes held, a chunk of 10 is taken and one of 11 refused. The
  // subtraction cannot wrap, because the body is never let past the limit. A limit of 0 means no
  // limit.
  if (limit > 0 && size * count > limit - transfer->response.Body.size()) {
    transfer->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  transfer->response.Body.insert(transfer->response.Body.end(), bytes, bytes + size * count);
  return size * count;
}

std::string Trim(std::string_view text) {
  auto begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string_view::npos) return {};
  auto end = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(begin, end - begin + 1));
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    // A new status line: the headers of a redirect or of a 100 Continue are not the answer's.
    transfer->response.Headers.clear();
  } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
    transfer->response.Headers.push_back(
        WebHeader{Trim(line.substr(0, colon)), Trim(line.substr(colon + 1))});
  }
  // Any other count would make libcurl end the transfer with an error.
  return size * count;
}

// libcurl calls this regularly even while no data moves, so a transfer stuck on a silent server
// can still be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  bool cancelled = transfer->request->Cancellation.IsCancellationRequested() ||
                   (transfer->abort && transfer->abort->load());
  return cancelled ? 1 : 0;  // non-zero aborts the transfer
}

// curl_global_init has to run before the first handle is made. Both the constructor and the static
// Perform come through here, from whatever thread, and call_once lets the first one do the work.
void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResult Failure(WebErrorKind kind, const WebRequest& request, const std::string& what) {
  return std::unexpected(
      WebError{kind, request.Method + " " + RedactUrl(request.Url) + ": " + what, {}});
}

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

WebResult CurlWebClient::Perform(const WebRequest& request, const std::atomic<bool>* abort) {
  InitialiseOnce();
  if (request.Cancellation.IsCancellationRequested()) {
    return Failure(WebErrorKind::Cancelled, request, "cancelled");
  }
  std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
  if (!easy) return Failure(WebErrorKind::Network, request, "cannot start a transfer");
  CURL* h = easy.get();
  Transfer transfer{&request, abort, {}};
  char errorText[CURL_ERROR_SIZE] = {};

  std::unique_ptr<curl_slist, ListDeleter> headers;
  for (const auto& header : request.Headers) {
    std::string line = header.Name + ": " + header.Value;
    // Append returns the head of the list, so ownership is given up for the call and taken back
    // with the result.
    headers.reset(curl_slist_append(headers.release(), line.c_str()));
  }

  curl_easy_setopt(h, CURLOPT_URL, request.Url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,file");
  // A server must not send us to a local file.
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // timeouts without signals: we run on threads
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.ConnectTimeout.count()));
  curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.Timeout.count()));
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
  // Progress callbacks are off by default; without this line neither cancellation nor the closing
  // flag would be noticed during a transfer.
  curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
  // libcurl keeps the pointer and makes no copy, so the list must live until the transfer is over.
  if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  if (request.MaxBodyBytes > 0) {
    // Refused before the body when the server announces its length.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.MaxBodyBytes));
  }
  if (request.Method == "HEAD") {
    // Changing only the method's name would leave libcurl waiting for a body that the answer to a
    // HEAD does not have.
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else if (request.Method != "GET") {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.Method.c_str());
  }
  if (!request.Body.empty() || request.Method == "POST" || request.Method == "PUT" ||
      request.Method == "PATCH") {
    // The bytes are not copied, so the request must outlive the transfer. The explicit size lets a
    // body contain NUL bytes.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.Body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body.size()));
  }

  CURLcode code = curl_easy_perform(h);
  if (code != CURLE_OK) {
    // The buffer starts out zeroed, so an empty one means libcurl had no details and its general
    // text for the code is used.
    std::string what = errorText[0] ? errorText : curl_easy_strerror(code);
    switch (code) {
      case CURLE_ABORTED_BY_CALLBACK:
        return Failure(WebErrorKind::Cancelled, request, "cancelled");
      case CURLE_OPERATION_TIMEDOUT:
        return Failure(WebErrorKind::Timeout, request, what);
      case CURLE_FILESIZE_EXCEEDED:
      case CURLE_WRITE_ERROR:
        if (code == CURLE_FILESIZE_EXCEEDED || transfer.tooLarge) {
          return Failure(WebErrorKind::Network, request,
                         "answer larger than " + std::to_string(request.MaxBodyBytes) + " bytes");
        }
        return Failure(WebErrorKind::Network, request, what);
      default:
        return Failure(WebErrorKind::Network, request, what);
    }
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  transfer.response.Status = status == 0 ? 200 : static_cast<int>(status);  // file:// has none
  if (transfer.response.Status >= 400) {
    // An HTTP error still carries the response, so the caller can read the server's explanation.
    // Braced initialisers run left to right: the message reads Status before the response is moved
    // away.
    WebError error{WebErrorKind::Http,
                   request.Method + " " + RedactUrl(request.Url) + ": HTTP " +
                       std::to_string(transfer.response.Status),
                   std::move(transfer.response)};
    return std::unexpected(std::move(error));
  }
  return std::move(transfer.response);
}

CurlWebClient::CurlWebClient(TaskRunner& runner, unsigned transferThreads)
    : runner(runner),
      closing(std::make_shared<std::atomic<bool>>(false)),
      transfers(transferThreads) {
  InitialiseOnce();
}

CurlWebClient::~CurlWebClient() {
  // Transfers in flight see the flag in their progress callback and stop; the pool's
  // destructor then joins them.
  closing->store(true);
}

void CurlWebClient::Send(WebRequest request, std::function<void(WebResult)> done) {
  // The job holds the closing flag by shared pointer and does not refer to the client itself. The
  // runner is held by reference and must outlive the job.
  transfers.Submit([&runner = runner, closing = closing, request = std::move(request),
                    done = std::move(done)]() mutable {
    if (closing->load()) return;
    auto result = std::make_shared<WebResult>(Perform(request, closing.get()));
    if (closing->load()) return;
    // The shared pointer lets the closure be copied without copying the response body.
    runner.PostToMain([done = std::move(done), result] { done(std::move(*result)); });
  });
}

}  // namespace tinfold::platform
