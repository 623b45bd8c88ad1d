/*
 * Serves small HTTP exchanges on a loopback port, one connection at a time. Waiting for a request
 * accepts a connection, reads its head and returns the request target, keeping the connection open
 * in the object; answering writes the response and closes it. Each request should be answered
 * before the next wait, which closes any connection still open.
 */
#include "google_login/loopback_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/program_threads.h"

namespace quorin {
namespace {

// Reads errno, so it must run before another call can change it; the failure paths in bind take
// the text before closing the socket.
std::string system_error_text() { return std::strerror(errno); }

const char* reason_phrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    default: return "Status";
  }
}

// How often a read of a request head looks whether the program's end has begun.
constexpr std::chrono::milliseconds kEndLookInterval{100};

// The request head up to its blank line, read within one time limit for the
// whole head however slowly it comes; none once the program's end begins.
std::optional<std::string> read_head(int client) {
  const auto deadline = std::chrono::steady_clock::now() + kRequestHeadTimeout;
  std::string head;
  char buffer[4096];
  while (head.find("\r\n\r\n") == std::string::npos) {
    // The size is tested before each read, so a head may pass the limit by at most one buffer of
    // 4096 bytes.
    if (head.size() > kMaxRequestHeadBytes || program_threads().ending()) return std::nullopt;
    // Rounded up, so a remaining 0.4 ms becomes a wait of 1 ms and not a poll that returns at
    // once.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd readable{client, POLLIN, 0};
    // Waits in slices of at most 100 ms, so that the program's end is noticed even when the client
    // sends nothing.
    const int ready = poll(&readable, 1, static_cast<int>(std::min(left, kEndLookInterval).count()));
    if (ready < 0 && errno != EINTR) return std::nullopt;
    if (ready <= 0) continue;
    // Poll can report a socket readable when no data is there; without MSG_DONTWAIT the read could
    // then block past the deadline.
    const ssize_t got = recv(client, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
    // Zero means the client closed its side before the blank line came, so the head is incomplete.
    if (got <= 0) return std::nullopt;
    head.append(buffer, static_cast<size_t>(got));
  }
  return head;
}

void send_all(int client, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection closed
    // by the browser into an error instead of a SIGPIPE, which by default ends the process.
    ssize_t wrote = send(client, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<size_t>(wrote);
  }
}

}  // namespace

std::optional<std::string> loopback_request_target(std::string_view head) {
  std::string_view line = head.substr(0, head.find("\r\n"));
  size_t first = line.find(' ');
  if (first == std::string_view::npos) return std::nullopt;
  // For "GET /a?b=c HTTP/1.1" the spaces are at 3 and 10, so the target is the six characters from
  // 4, "/a?b=c". Two spaces in a row would make it empty, which is refused.
  size_t second = line.find(' ', first + 1);
  if (second == std::string_view::npos || second == first + 1) return std::nullopt;
  return std::string(line.substr(first + 1, second - first - 1));
}

Result<LoopbackListener> LoopbackListener::bind() {
  int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return fail(system_error_text());
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname below reads back which one it was.
  address.sin_port = 0;
  if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket, 8) != 0) {
    std::string error = system_error_text();
    ::close(socket);
    return fail(error);
  }
  socklen_t length = sizeof address;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::string error = system_error_text();
    ::close(socket);
    return fail(error);
  }
  return LoopbackListener(socket, ntohs(address.sin_port));
}

// The source is left with -1 for both descriptors, so its destructor closes nothing and each
// descriptor keeps one owner.
LoopbackListener::LoopbackListener(LoopbackListener&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)), client_(std::exchange(other.client_, -1)), port_(other.port_) {}

LoopbackListener& LoopbackListener::operator=(LoopbackListener&& other) noexcept {
  if (this != &other) {
    // The descriptors held so far are closed first, or they would leak when overwritten.
    close_client();
    if (socket_ >= 0) ::close(socket_);
    socket_ = std::exchange(other.socket_, -1);
    client_ = std::exchange(other.client_, -1);
    port_ = other.port_;
  }
  return *this;
}

LoopbackListener::~LoopbackListener() {
  close_client();
  if (socket_ >= 0) ::close(socket_);
}

void LoopbackListener::close_client() {
  if (client_ >= 0) ::close(client_);
  client_ = -1;
}

Result<std::optional<std::string>> LoopbackListener::next_request(std::chrono::milliseconds wait) {
  close_client();
  pollfd waiting{socket_, POLLIN, 0};
  int ready = poll(&waiting, 1, static_cast<int>(wait.count()));
  if (ready < 0 && errno != EINTR) return fail(system_error_text());
  // A timeout and an interrupted wait both give an empty result, which is not an error: the caller
  // may simply call again.
  if (ready <= 0) return std::optional<std::string>();
  if (waiting.revents & (POLLERR | POLLNVAL)) return fail("The sign-in listener stopped");
  client_ = accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
  if (client_ < 0) {
    // The client may have gone between poll and accept; that costs only this connection, and the
    // listener stays usable.
    if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN) return std::optional<std::string>();
    return fail(system_error_text());
  }
  std::optional<std::string> head = read_head(client_);
  std::optional<std::string> target = head ? loopback_request_target(*head) : std::nullopt;
  // An unreadable head is answered here, so the caller sees the same empty result as after a
  // timeout.
  if (!target) {
    answer(LoopbackResponse{400, {}, ""});
    return std::optional<std::string>();
  }
  return target;
}

void LoopbackListener::answer(const LoopbackResponse& response) {
  // With no open connection this does nothing, so a second answer to the same request is harmless.
  if (client_ < 0) return;
  std::string message = "HTTP/1.1 " + std::to_string(response.status) + " " + reason_phrase(response.status) + "\r\n";
  for (const auto& [name, value] : response.headers) message += name + ": " + value + "\r\n";
  message += "Content-Length: " + std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n";
  message += response.body;
  send_all(client_, message);
  close_client();
}

}  // namespace quorin
