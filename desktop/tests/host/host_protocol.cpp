/*
 * Turns one line of input text into a HostRequest and builds the single-line answers sent back. A
 * line is first split into its JSON members and its bytes. A text "host" member is looked for
 * before "cmd", so a line holding both never becomes a call. Both answer builders echo the
 * request's id, which lets a caller match answers that arrive out of order.
 */
#include "host/host_protocol.h"

#include "base/refusal_answer.h"
#include "shell/ipc_message.h"

namespace quorin::host {
namespace {
constexpr const char* kInvalidMessage = "Invalid IPC message";
constexpr const char* kMainWindow = "main";
constexpr const char* kMainPage = "quorin://localhost/index.html";
}  // namespace

Result<HostRequest> read_request(std::string_view line) {
  auto message = read_message_with_bytes(line);
  if (!message.ok()) return message.failure();
  Json& members = message->members;
  if (auto host = members.find("host"); host != members.end() && host->is_string()) {
    HostRequest request;
    request.id = members.value("id", Json(nullptr));
    request.host = host->get<std::string>();
    return request;
  }
  auto command = members.find("cmd");
  if (command == members.end() || !command->is_string()) return fail(kInvalidMessage);

  HostRequest request;
  request.id = members.value("id", Json(nullptr));
  request.call.command = command->get<std::string>();
  request.call.window_label = kMainWindow;
  request.call.page_url = kMainPage;
  auto args = members.find("args");
  // Missing or null args become an empty object; an array or a plain value is passed on unchanged,
  // but without the bytes.
  request.call.args = args == members.end() || args->is_null() ? Json::object() : std::move(*args);
  if (request.call.args.is_object()) request.call.bytes = std::move(message->bytes);
  if (auto dialog = members.find("dialog"); dialog != members.end()) {
    // Set for a null too: path then stays empty and the dialog counts as cancelled, instead of
    // falling back on the environment.
    request.dialog.given = true;
    if (dialog->is_string()) request.dialog.path = dialog->get<std::string>();
  }
  return request;
}

std::string value_line(const Json& id, std::string_view value_json_text) {
  // The value is spliced in unparsed, so it must already be JSON without line breaks: id 7 with
  // the text null gives {"id":7,"ok":true,"value":null}.
  std::string line = "{\"id\":" + write_json(id) + ",\"ok\":true,\"value\":";
  line.append(value_json_text);
  line += "}";
  return line;
}

std::string error_line(const Json& id, const Failure& failure) {
  Json line{{"error", failure.message}, {"id", id}, {"ok", false}};
  if (std::optional<Json> refusal = refusal_answer(failure)) line["refusal"] = std::move(*refusal);
  return write_json(line);
}

}  // namespace quorin::host
