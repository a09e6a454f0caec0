#include "platform/net/testing/LoopbackServer.h"

#include <httplib.h>
#include <openssl/pem.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/net/testing/PortTakenError.h"

namespace platform::net::testing {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An escape is decoded only when two hex digits follow: "%41" gives 4 * 16 + 1 = 65, which is 'A',
// while "%4" and "%zz" stay as sent. The bound i + 2 < size keeps both digit reads inside the
// text.
std::string Decode(std::string_view text, bool plusAsSpace) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    out.push_back(plusAsSpace && c == '+' ? ' ' : c);
  }
  return out;
}

// Splits on '&' and '=' before decoding, so an encoded separator stays part of its value:
// "a=1&b&&c=x%26y+z" gives (a, 1), (b, empty) and (c, "x&y z"). Only the first '=' of a pair
// separates, so "k=a=b" has the value "a=b".
std::vector<std::pair<std::string, std::string>> DecodePairs(std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const size_t end = std::min(text.find('&'), text.size());
    const std::string_view pair = text.substr(0, end);
    const size_t equals = pair.find('=');
    if (!pair.empty()) {
      pairs.emplace_back(
          Decode(pair.substr(0, equals), true),
          equals == std::string_view::npos ? std::string() : Decode(pair.substr(equals + 1), true));
    }
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return pairs;
}

// Raw segments, so an encoded '/' inside a value never splits it.
std::vector<std::string> RawSegments(std::string_view path) {
  // Leading slashes go and a trailing one adds nothing, so "/items/7/" and "items/7" both give two
  // segments, but an inner "//" gives an empty segment that counts when Answer compares lengths.
  std::vector<std::string> segments;
  while (path.starts_with('/')) path.remove_prefix(1);
  while (!path.empty()) {
    const size_t end = std::min(path.find('/'), path.size());
    segments.emplace_back(path.substr(0, end));
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return segments;
}

// Each worker serves one request at a time, so the start of the current one is per thread.
std::chrono::steady_clock::time_point& RequestStart() {
  thread_local std::chrono::steady_clock::time_point start;
  return start;
}

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};

}  // namespace

// The sizes are compared first because the three-iterator std::equal reads as many characters from
// name as field has. The cast is needed since tolower is undefined for negative values other than
// EOF.
std::string ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [field, value] : Headers) {
    if (field.size() == name.size() &&
        std::equal(field.begin(), field.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return value;
    }
  }
  return {};
}

std::vector<std::pair<std::string, std::string>> ReceivedRequest::FormFields() const {
  return DecodePairs(Body);
}

Reply Reply::Json(std::string body, int status) {
  Reply reply;
  reply.Status = status;
  reply.Body = std::move(body);
  return reply;
}

Reply Reply::Plain(int status, std::string body) {
  Reply reply;
  reply.Status = status;
  reply.Body = std::move(body);
  reply.ContentType = "text/plain";
  return reply;
}

Reply Reply::Dropped() {
  Reply reply;
  reply.DropConnection = true;
  return reply;
}

struct LoopbackServer::Impl {
  std::unique_ptr<httplib::SSLServer> Server;
};

LoopbackServer::LoopbackServer(const ServerCertificate& certificate, int port,
                               LoopbackOptions options)
    : impl_(std::make_unique<Impl>()), options_(options) {
  // BIO_new_mem_buf reads the PEM text in place, so certificate must stay alive while the bios are
  // read.
  std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> certificateBio(BIO_new_mem_buf(
      certificate.CertificatePem.data(), static_cast<int>(certificate.CertificatePem.size())));
  std::unique_ptr<X509, Deleter<X509, X509_free>> x509(
      PEM_read_bio_X509(certificateBio.get(), nullptr, nullptr, nullptr));
  std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> keyBio(BIO_new_mem_buf(
      certificate.PrivateKeyPem.data(), static_cast<int>(certificate.PrivateKeyPem.size())));
  std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>> key(
      PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
  if (!x509 || !key) throw std::runtime_error("The server certificate could not be read.");

  impl_->Server = std::make_unique<httplib::SSLServer>(x509.get(), key.get());
  auto& server = *impl_->Server;
  if (!server.is_valid()) throw std::runtime_error("The TLS server could not be set up.");
  // Long keep-alive runs are what the client's connection reuse is measured on.
  server.set_keep_alive_max_count(100000);
  server.set_tcp_nodelay(true);
  // Idle connections hold up stopping for as long as this.
  server.set_keep_alive_timeout(1);
  // Each open connection holds a worker until it goes idle, so allow a good number at once.
  server.new_task_queue = [workers = options_.Workers] { return new httplib::ThreadPool(workers); };
  server.set_read_timeout(options_.ReadTimeout);
  // The library's default shares a port with any other listener that asks for it; a second
  // server on a taken port must fail instead.
  server.set_socket_options([](socket_t socket) {
    const int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  if (options_.MaxBodyBytes > 0) server.set_payload_max_length(options_.MaxBodyBytes);
  if (options_.RefusalReply) {
    // Refusals the library makes itself come without a body.
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [this](const httplib::Request&, httplib::Response& out) {
          // A response that already has a body, such as the 404 from Answer, is left alone. For
          // the others only body and content type are taken from the refusal, so the status stays.
          if (!out.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
          const Reply reply = options_.RefusalReply(out.status);
          out.set_content(reply.Body, reply.ContentType);
          return httplib::Server::HandlerResponse::Handled;
        }));
  }
  if (options_.Answered) {
    // Unhandled lets the request go on to its route; this hook only notes the start, which the
    // logger reads on the same worker thread.
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
      RequestStart() = std::chrono::steady_clock::now();
      return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([this](const httplib::Request& in, const httplib::Response& out) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
          std::chrono::steady_clock::now() - RequestStart());
      options_.Answered(in.method, in.path, out.status, elapsed);
    });
  }
  const auto handle = [this](const httplib::Request& in, httplib::Response& out) {
    ReceivedRequest request;
    request.Method = in.method;
    request.Path = in.path;
    request.Target = in.target;
    if (const size_t question = in.target.find('?'); question != std::string::npos) {
      request.Query = DecodePairs(std::string_view(in.target).substr(question + 1));
    }
    for (const auto& field : in.headers) request.Headers.push_back(field);
    request.Body = in.body;
    request.RemotePort = in.remote_port;
    const Reply reply = Answer(request);
    // The wait comes first, so a dropped connection is also held open for its Delay. Shutting the
    // socket both ways ends the connection for the client without a reply, also when the server
    // stops during the wait.
    if (!WaitUnlessStopping(reply.Delay) || reply.DropConnection) {
      ::shutdown(SSL_get_fd(in.ssl), SHUT_RDWR);
      return;
    }
    out.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) out.set_header(name, value);
    out.set_content(reply.Body, reply.ContentType);
  };
  server.Get(".*", handle);
  server.Post(".*", handle);
  server.Put(".*", handle);
  server.Patch(".*", handle);
  server.Delete(".*", handle);

  // Binding happens on the caller's thread, so a taken port throws from the constructor and port_
  // is known before listening starts.
  if (port != 0 && !server.bind_to_port("127.0.0.1", port)) throw PortTakenError(port);
  port_ = port == 0 ? server.bind_to_any_port("127.0.0.1") : port;
  if (port_ <= 0) throw std::runtime_error("The loopback server could not bind a port.");
  thread_ = std::thread([&server] { server.listen_after_bind(); });
  // Stopping a server that is not yet listening does nothing, so wait until it listens.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!server.is_running()) {
    if (std::chrono::steady_clock::now() > giveUp) {
      Stop();
      throw std::runtime_error("The loopback server did not start listening.");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

LoopbackServer::~LoopbackServer() { Stop(); }

std::string LoopbackServer::BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port_); }

// The template's segments are kept as written and compared with decoded request segments, so a
// literal is given decoded: "/a b" matches a request for "/a%20b", while "/a%20b" as a template
// does not.
void LoopbackServer::Route(std::string method, std::string pathTemplate, Handler handler) {
  std::lock_guard lock(mutex_);
  routes_.push_back({std::move(method), RawSegments(pathTemplate), std::move(handler)});
}

// Replies for the same method and path queue up and each serves one request, first in first out.
// The path needs its leading slash, unlike a route template.
void LoopbackServer::Enqueue(std::string method, std::string path, Reply reply) {
  std::lock_guard lock(mutex_);
  scripted_[{std::move(method), std::move(path)}].push_back(std::move(reply));
}

std::vector<ReceivedRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(mutex_);
  return received_;
}

size_t LoopbackServer::RequestCount() const {
  std::lock_guard lock(mutex_);
  return requestCount_;
}

void LoopbackServer::Record(const ReceivedRequest& request) {
  ++requestCount_;
  if (options_.KeepRequests) received_.push_back(request);
}

// Tries the scripted queue, then the routes, then refuses. Matching runs under the lock and the
// handler outside it, so a slow handler does not block other requests and may itself call Route or
// Enqueue.
Reply LoopbackServer::Answer(ReceivedRequest& request) {
  std::unique_lock lock(mutex_);
  if (auto queue = scripted_.find({request.Method, request.Path});
      queue != scripted_.end() && !queue->second.empty()) {
    Record(request);
    Reply reply = std::move(queue->second.front());
    queue->second.pop_front();
    return reply;
  }
  // Splitting the raw target keeps "/items/a%2Fb" at two segments; the decoded Path would give
  // three.
  const auto segments =
      RawSegments(std::string_view(request.Target).substr(0, request.Target.find('?')));
  // Of the matching routes the one with the most literal segments wins, so "items/search"
  // goes before "items/{key}".
  const RouteEntry* best = nullptr;
  // Starts below zero so a route made of placeholders alone, with no literals, can still win.
  int bestLiterals = -1;
  std::map<std::string, std::string> bestValues;
  for (const auto& route : routes_) {
    if (route.Method != request.Method || route.Segments.size() != segments.size()) continue;
    std::map<std::string, std::string> values;
    int literals = 0;
    bool matches = true;
    for (size_t i = 0; i < segments.size() && matches; ++i) {
      const std::string& pattern = route.Segments[i];
      if (pattern.size() > 2 && pattern.front() == '{' && pattern.back() == '}') {
        values[pattern.substr(1, pattern.size() - 2)] = Decode(segments[i], false);
      } else {
        matches = Decode(segments[i], false) == pattern;
        ++literals;
      }
    }
    // The strict comparison gives a tie to the route added first. For "/items/search" the template
    // "/items/search" scores 2 and "/items/{key}" scores 1.
    if (matches && literals > bestLiterals) {
      best = &route;
      bestLiterals = literals;
      bestValues = std::move(values);
    }
  }
  if (best != nullptr) {
    request.PathValues = std::move(bestValues);
    Record(request);
    // Copied under the lock, because a Route call after the unlock can move the entries of routes_
    // and leave best dangling.
    const Handler handler = best->Handle;
    lock.unlock();
    try {
      return handler(request);
    } catch (...) {
      // The failure's text stays on the server: it may hold what the client must not see.
      return Refusal(500, "The server could not answer the request.");
    }
  }
  Record(request);
  lock.unlock();
  return Refusal(404, "No route for " + request.Method + " " + request.Path);
}

// The status is set again after the callback, so its reply cannot change it; text is used only
// when no callback is set.
Reply LoopbackServer::Refusal(int status, std::string text) const {
  if (options_.RefusalReply) {
    Reply reply = options_.RefusalReply(status);
    reply.Status = status;
    return reply;
  }
  return Reply::Plain(status, std::move(text));
}

// Waiting releases the mutex, so other requests go on and Stop can set the flag. A zero delay
// skips the wait but still reports a stopped server, whose reply is then not sent.
bool LoopbackServer::WaitUnlessStopping(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  if (delay.count() > 0) stopping_.wait_for(lock, delay, [this] { return stopped_; });
  return !stopped_;
}

// The flag is set under the mutex, so a delayed reply cannot miss the wake-up between its test and
// its wait. The lock is released before the join, since workers need it to finish. A later call,
// such as the destructor's after an explicit Stop, returns at once.
void LoopbackServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  stopping_.notify_all();
  impl_->Server->stop();
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform::net::testing
