/*
 * Plays the browser's side of a sign-in over plain sockets. FakeBrowser::open takes the loopback
 * port from the consent address's redirect_uri and starts a thread that runs the visit callback;
 * the callback can use loopback_get and hand the answer to record. One mutex guards the addresses,
 * answers and threads, because visits run beside the test. Call finish before reading the answers,
 * or a visit may still be under way.
 */
#include "accounts/fake_browser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace quorin::testing {
namespace {

// "%2F" becomes "/", while a percent sign without two characters after it stays as it is: in
// "a%2", 1 + 2 < 3 is false. The two characters must be hex digits.
std::string form_decoded(const std::string& text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      decoded += ' ';
    } else if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Status 0 means that the connection failed or that no complete header block came back.
LoopbackAnswer loopback_get(int port, const std::string& target) {
  int connection = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  LoopbackAnswer answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(connection);
    return answer;
  }
  std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n\r\n";
  // MSG_NOSIGNAL keeps a listener that has already closed from ending the test process with
  // SIGPIPE.
  send(connection, request.data(), request.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[4096];
  // Reads until the listener closes the connection, without looking at Content-Length; a
  // connection kept open would hold the caller here.
  for (ssize_t got; (got = recv(connection, buffer, sizeof buffer, 0)) > 0;) reply.append(buffer, got);
  close(connection);

  size_t head_end = reply.find("\r\n\r\n");
  if (head_end == std::string::npos) return answer;
  std::string head = reply.substr(0, head_end);
  answer.status = std::stoi(head.substr(head.find(' ') + 1, 3));
  // line stands on the CRLF before each header, so the status line is skipped. A repeated header
  // keeps its last value.
  for (size_t line = head.find("\r\n"); line != std::string::npos;) {
    size_t next = head.find("\r\n", line + 2);
    std::string header = head.substr(line + 2, next == std::string::npos ? std::string::npos : next - line - 2);
    size_t colon = header.find(':');
    if (colon != std::string::npos) answer.headers[lower(header.substr(0, colon))] = header.substr(colon + 2);
    line = next;
  }
  answer.body = reply.substr(head_end + 4);
  return answer;
}

// Splits before decoding, so an encoded "&" or "=" stays inside its value. "?a=1&b" gives a = "1"
// and b = ""; the last of repeated names wins.
std::map<std::string, std::string> query_parameters(const std::string& url) {
  std::map<std::string, std::string> parameters;
  size_t question = url.find('?');
  if (question == std::string::npos) return parameters;
  std::string query = url.substr(question + 1);
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    std::string pair = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
    size_t equals = pair.find('=');
    parameters[form_decoded(pair.substr(0, equals))] =
        equals == std::string::npos ? "" : form_decoded(pair.substr(equals + 1));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return parameters;
}

FakeBrowser::~FakeBrowser() { finish(); }

Status FakeBrowser::open(const std::string& url) {
  std::map<std::string, std::string> parameters = query_parameters(url);
  std::string redirect = parameters["redirect_uri"];
  // stoi stops at the first character after the digits, so a path behind the port does no harm.
  int port = std::stoi(redirect.substr(std::string("http://127.0.0.1:").size()));
  std::lock_guard lock(mutex_);
  opened_.push_back(url);
  // Parameters and port are captured by value because open returns while the visit may still be
  // running.
  visits_.emplace_back([this, parameters, port] { visit_(parameters, port, *this); });
  return {};
}

void FakeBrowser::record(const LoopbackAnswer& answer) {
  std::lock_guard lock(mutex_);
  answers_.push_back(answer);
}

std::vector<std::string> FakeBrowser::opened() const {
  std::lock_guard lock(mutex_);
  return opened_;
}

std::vector<LoopbackAnswer> FakeBrowser::answers() const {
  std::lock_guard lock(mutex_);
  return answers_;
}

void FakeBrowser::finish() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(mutex_);
    running.swap(visits_);
  }
  // Joined without the mutex: a visit that calls record needs it, and waiting while holding it
  // would deadlock.
  for (std::thread& visit : running) visit.join();
}

}  // namespace quorin::testing
