/*
 * Parses a bridge message through SAX events, so that a large byte array becomes a string without
 * a JSON value per element. The reader keeps a stack of open containers: key() picks the member
 * that the next value fills, and place() puts a value there or at the end of the open array. An
 * array under the byte argument is collected apart, and either ends as bytes or falls back to an
 * ordinary array. The command and args are then taken out of the finished object.
 */
#include "shell/ipc_message.h"

#include <vector>

namespace quorin {
namespace {

constexpr const char* kInvalidMessage = "Invalid IPC message";

// Builds the message's JSON value like the library's own DOM reader, except
// for the byte array argument, which it collects as bytes while they come.
class MessageReader : public nlohmann::json_sax<Json> {
 public:
  Json root;
  std::optional<std::string> bytes;

  bool null() override { return feed([&] { place(nullptr); }); }
  bool boolean(bool value) override { return feed([&] { place(value); }); }
  bool number_integer(number_integer_t value) override { return feed([&] { place(value); }); }
  bool number_unsigned(number_unsigned_t value) override {
    // The parser reports negative numbers through number_integer() instead, where feed() ends the
    // collecting.
    if (collecting_ && value <= 255) {
      collected_.push_back(static_cast<char>(value));
      return true;
    }
    return feed([&] { place(value); });
  }
  bool number_float(number_float_t value, const string_t&) override { return feed([&] { place(value); }); }
  bool string(string_t& value) override { return feed([&] { place(value); }); }
  bool binary(binary_t& value) override { return feed([&] { place(Json::binary(value)); }); }

  bool start_object(std::size_t) override {
    if (stack_.size() >= kMaxJsonDepth) return false;
    return feed([&] {
      Json* object = place(Json::object());
      // Only the root's own "args" qualifies: the size is still 1 here because the new object is
      // not pushed yet.
      if (stack_.size() == 1 && last_key_ == "args") args_ = object;
      stack_.push_back(object);
    });
  }
  bool key(string_t& name) override {
    last_key_ = name;
    member_ = &(*stack_.back())[name];
    // A repeated member replaces the earlier one, bytes included.
    if ((stack_.back() == args_ && name == kByteArrayArgument) || (stack_.size() == 1 && name == "args")) bytes.reset();
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    // An array nested in the one being collected fails the last test and goes through feed()
    // below. An empty array still yields bytes, of length zero.
    if (!stack_.empty() && stack_.back() == args_ && last_key_ == kByteArrayArgument && !collecting_) {
      collecting_ = true;
      collected_.clear();
      return true;
    }
    if (stack_.size() >= kMaxJsonDepth) return false;
    return feed([&] { stack_.push_back(place(Json::array())); });
  }
  bool end_array() override {
    if (collecting_) {
      collecting_ = false;
      // key() has already created this member as null; without the erase it would stay in args.
      args_->erase(kByteArrayArgument);
      bytes = std::move(collected_);
      collected_.clear();
      return true;
    }
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  // Open containers from the root inwards, pointing into root. A pointer to an array's element
  // stays valid while needed, because that element is closed before the array grows again.
  std::vector<Json*> stack_;
  Json* member_ = nullptr;
  Json* args_ = nullptr;
  std::string last_key_;
  bool collecting_ = false;
  std::string collected_;

  // Any value but a byte inside the byte array turns the bytes read so far
  // back into an ordinary array, which then takes the value.
  template <class Step>
  bool feed(Step step) {
    // For [1, 2, 300], 1 and 2 are collected; 300 turns them into the array [1, 2], which is
    // pushed first so that the step appends 300 to it.
    if (collecting_) {
      collecting_ = false;
      Json array = Json::array();
      for (char byte : collected_) array.push_back(static_cast<unsigned char>(byte));
      collected_.clear();
      stack_.push_back(place(std::move(array)));
    }
    step();
    return true;
  }

  Json* place(Json value) {
    if (stack_.empty()) {
      root = std::move(value);
      return &root;
    }
    if (stack_.back()->is_array()) {
      stack_.back()->push_back(std::move(value));
      return &stack_.back()->back();
    }
    *member_ = std::move(value);
    return member_;
  }
};

}  // namespace

Result<MessageWithBytes> read_message_with_bytes(std::string_view text) {
  MessageReader reader;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &reader);
  } catch (const Json::exception&) {
    parsed = false;
  }
  if (!parsed || !reader.root.is_object()) return fail(kInvalidMessage);
  return MessageWithBytes{std::move(reader.root), std::move(reader.bytes)};
}

Result<IpcCall> read_ipc_message(std::string_view text) {
  auto message = read_message_with_bytes(text);
  if (!message.ok()) return message.failure();
  Json& members = message->members;
  auto command = members.find("command");
  if (command == members.end() || !command->is_string()) return fail(kInvalidMessage);

  IpcCall call;
  call.command = command->get<std::string>();
  auto args = members.find("args");
  // Missing or null args become {}; a value of another kind is passed on as sent.
  call.args = args == members.end() || args->is_null() ? Json::object() : std::move(*args);
  if (call.args.is_object()) call.bytes = std::move(message->bytes);
  return call;
}

}  // namespace quorin
