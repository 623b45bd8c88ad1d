/*
 * Looks up a call's arguments by name and turns a missing or mistyped one into a failure naming
 * both the command and the argument. The readers share find_member, whose null result means
 * absent, and leave the call unchanged.
 */
#include "main/command_args.h"

#include "shell/ipc_message.h"

namespace quorin {
namespace {

Failure argument_failure(const IpcCall& call, const std::string& name, const std::string& fault) {
  return fail("Command " + call.command + ": argument " + name + " " + fault);
}

const Json* find_member(const IpcCall& call, const std::string& name) {
  // Arguments that are not a JSON object count as having no members, so the readers report "is
  // missing".
  if (!call.args.is_object()) return nullptr;
  auto found = call.args.find(name);
  return found == call.args.end() ? nullptr : &*found;
}

}  // namespace

Result<std::string> read_text_arg(const IpcCall& call, const std::string& name) {
  const Json* member = find_member(call, name);
  if (!member) return argument_failure(call, name, "is missing");
  if (!member->is_string()) return argument_failure(call, name, "must be a string");
  return member->get<std::string>();
}

Result<std::string> read_bytes_arg(const IpcCall& call) {
  // The bytes are held apart from the JSON arguments. Without them, a member that is present must
  // have had the wrong form, which picks the second message.
  if (call.bytes) return *call.bytes;
  if (!find_member(call, kByteArrayArgument)) return argument_failure(call, kByteArrayArgument, "is missing");
  return argument_failure(call, kByteArrayArgument, "must be an array of integers 0 to 255");
}

std::optional<Json> read_optional_json_arg(const IpcCall& call, const std::string& name) {
  const Json* member = find_member(call, name);
  if (!member || member->is_null()) return std::nullopt;
  return *member;
}

}  // namespace quorin
