/*
 * Answers HTTPS requests on a loopback port with what a handler supplied by the test returns, and
 * can delay, hold back or drop a reply. The acceptor thread gives an accepted connection a thread
 * of its own, which does the TLS handshake, reads one request, records it, asks the handler and
 * writes the reply. One mutex guards the recorded requests, the gates and the stopping flag, which
 * these threads share with the test. A gated reply stops partway until the gate opens, the client
 * hangs up or the server is destroyed.
 */
#include "support/https_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace quorin::testing {
namespace {

std::string reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
  }
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// SSL_write takes an int length, so at most 1 MiB is offered at a time, and what it accepted is
// dropped from the front. Empty input succeeds without a call.
bool write_all(SSL* ssl, std::string_view bytes) {
  while (!bytes.empty()) {
    int written = SSL_write(ssl, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 1 << 20)));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Whether the client closed its end of the connection.
bool hung_up(int connection) {
  pollfd watched{connection, POLLRDHUP, 0};
  // The zero time-out keeps this from blocking, as wait_at_gate calls it with the mutex held.
  return ::poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// False when the connection ends before the whole head, or before as many body bytes as
// Content-Length gives; without that header no more is read for the body.
bool read_request(SSL* ssl, ReceivedRequest& request) {
  std::string data;
  char buffer[16384];
  size_t head_end;
  while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
    int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, n);
  }
  std::istringstream head(data.substr(0, head_end));
  std::string line;
  std::getline(head, line);
  std::istringstream start(line);
  start >> request.method >> request.path;
  while (std::getline(head, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string value = line.substr(colon + 1);
    // For a blank value the search gives npos, and the erase then leaves an empty string.
    value.erase(0, value.find_first_not_of(' '));
    request.headers[lower(line.substr(0, colon))] = value;
  }
  size_t length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
    length = std::strtoul(found->second.c_str(), nullptr, 10);
  }
  // Body bytes may have arrived with the head. For "POST /a HTTP/1.1" and no headers, head_end is
  // 16 and the body starts at 20, past the four bytes of the blank line.
  request.body = data.substr(head_end + 4);
  while (request.body.size() < length) {
    int n = SSL_read(ssl, buffer, sizeof buffer);
    if (n <= 0) return false;
    request.body.append(buffer, n);
  }
  return true;
}

}  // namespace

HttpsServer::HttpsServer(const TestCertificates& certificates, Handler handler) : handler_(std::move(handler)) {
  // A client that gave up (a time-out under test) must not end the test program.
  signal(SIGPIPE, SIG_IGN);
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  SSL_CTX_use_certificate_file(context, certificates.certificate.c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_use_PrivateKey_file(context, certificates.key.c_str(), SSL_FILETYPE_PEM);
  context_ = context;

  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname reads it back below.
  address.sin_port = 0;
  bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  listen(listener_, 64);
  socklen_t size = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { serve(); });
}

HttpsServer::~HttpsServer() {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    stopping_ = true;
  }
  gate_opened_.notify_all();
  // Wakes the acceptor from accept. It is joined before the workers because it adds to workers_,
  // and the context goes last because the workers use it.
  shutdown(listener_, SHUT_RDWR);
  close(listener_);
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  SSL_CTX_free(static_cast<SSL_CTX*>(context_));
}

std::string HttpsServer::base_url() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> HttpsServer::requests() const {
  std::lock_guard<std::mutex> hold(mutex_);
  return requests_;
}

// A gate stays open, so a reply that reaches it later passes at once.
void HttpsServer::open_gate(const std::string& name) {
  {
    std::lock_guard<std::mutex> hold(mutex_);
    open_gates_.insert(name);
  }
  gate_opened_.notify_all();
}

size_t HttpsServer::waiting_at(const std::string& name) const {
  std::lock_guard<std::mutex> hold(mutex_);
  return waiting_.count(name);
}

bool HttpsServer::wait_at_gate(const std::string& name, int connection) {
  std::unique_lock<std::mutex> hold(mutex_);
  waiting_.insert(name);
  while (!open_gates_.contains(name) && !stopping_ && !hung_up(connection)) {
    // Nothing notifies when a client hangs up, so the wait ends every 50 ms to look again.
    gate_opened_.wait_for(hold, std::chrono::milliseconds(50));
  }
  // Erasing by iterator takes out one entry; erasing by name would also drop other connections
  // waiting here.
  waiting_.erase(waiting_.find(name));
  return open_gates_.contains(name) && !stopping_;
}

void HttpsServer::serve() {
  while (true) {
    int connection = accept(listener_, nullptr, nullptr);
    if (connection < 0) return;
    std::lock_guard<std::mutex> hold(mutex_);
    if (stopping_) {
      close(connection);
      return;
    }
    workers_.emplace_back([this, connection] { answer(connection); });
  }
}

void HttpsServer::answer(int connection) {
  SSL* ssl = SSL_new(static_cast<SSL_CTX*>(context_));
  SSL_set_fd(ssl, connection);
  ReceivedRequest request;
  if (SSL_accept(ssl) == 1 && read_request(ssl, request)) {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      requests_.push_back(request);
    }
    // Runs without the mutex, so handlers of several connections can run at the same time.
    Reply reply = handler_(request);
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    if (!reply.hang_up) {
      std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) +
                         "\r\nContent-Type: " + reply.content_type + "\r\n";
      if (!reply.unannounced) {
        head += "Content-Length: " + std::to_string(reply.announced_length.value_or(reply.body.size())) + "\r\n";
      }
      for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
      head += "Connection: close\r\n\r\n";
      std::string_view body = reply.body;
      // With a 10-byte body and gate_after 4, 4 bytes go out now and 6 after the gate; with
      // gate_after 50 all 10 go out, and the gate only delays the close.
      const size_t before_gate = reply.gate.empty() ? body.size() : std::min(reply.gate_after, body.size());
      bool sent = write_all(ssl, head) && write_all(ssl, body.substr(0, before_gate));
      if (sent && !reply.gate.empty() && wait_at_gate(reply.gate, connection)) write_all(ssl, body.substr(before_gate));
    }
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
  close(connection);
}

}  // namespace quorin::testing
