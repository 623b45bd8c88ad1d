#include "backups/copy_envelope.h"

#include <vector>

namespace quorin {
namespace {

// Builds one JSON value from reader events, for the few members kept whole.
class ValueBuilder {
 public:
  explicit ValueBuilder(Json* root) : root_(root) {}
  bool done() const { return finished_; }

  void scalar(Json value) {
    if (open_.empty()) {
      *root_ = std::move(value);
      finished_ = true;
    } else {
      place() = std::move(value);
    }
  }
  void start(Json container) {
    Json& slot = open_.empty() ? *root_ : place();
    slot = std::move(container);
    open_.push_back(&slot);
    keys_.emplace_back();
  }
  void key(const std::string& name) { keys_.back() = name; }
  void end() {
    open_.pop_back();
    keys_.pop_back();
    if (open_.empty()) finished_ = true;
  }

 private:
  Json& place() {
    Json& parent = *open_.back();
    if (parent.is_object()) return parent[keys_.back()];
    parent.push_back(nullptr);
    return parent.back();
  }

  Json* root_;
  std::vector<Json*> open_;
  std::vector<std::string> keys_;
  bool finished_ = false;
};

class EnvelopeReader : public nlohmann::json_sax<Json> {
 public:
  CopyEnvelope envelope;

  bool null() override { return value(nullptr); }
  bool boolean(bool v) override { return value(v); }
  bool number_integer(number_integer_t v) override { return value(v); }
  bool number_unsigned(number_unsigned_t v) override { return value(v); }
  bool number_float(number_float_t v, const string_t&) override { return value(v); }
  bool string(string_t& v) override {
    if (at_settings_name()) envelope.business_name = v;
    return value(v);
  }
  bool binary(binary_t&) override { return value(nullptr); }

  bool start_object(std::size_t) override { return start(Json::object(), true); }
  bool start_array(std::size_t) override { return start(Json::array(), false); }
  bool end_object() override { return end(); }
  bool end_array() override { return end(); }

  bool key(string_t& name) override {
    frames_.back().key = name;
    if (builder_) builder_->key(name);
    if (frames_.size() == 1 && name == "state") envelope.business_name.clear();
    if (frames_.size() == 2 && in_state() && name == "settings") envelope.business_name.clear();
    if (frames_.size() == 3 && in_settings() && name == "name") envelope.business_name.clear();
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  struct Frame {
    bool object = false;
    std::string key;
  };

  bool in_state() const { return frames_[0].object && frames_[0].key == "state" && frames_[1].object; }
  bool in_settings() const { return in_state() && frames_[1].key == "settings" && frames_[2].object; }
  bool at_settings_name() const { return frames_.size() == 3 && in_settings() && frames_[2].key == "name"; }

  // The envelope member whose value starts here, if any.
  Json* envelope_member() {
    if (frames_.size() != 1 || !frames_[0].object) return nullptr;
    const std::string& name = frames_[0].key;
    if (name == "exportedAt") return &envelope.exported_at;
    if (name == "format") return &envelope.format;
    if (name == "managedBy") return &envelope.managed_by;
    if (name == "sourceBusiness") return &envelope.source_business;
    return nullptr;
  }

  bool value(Json v) {
    if (builder_) {
      builder_->scalar(std::move(v));
    } else if (Json* member = envelope_member()) {
      *member = std::move(v);
    }
    finish_capture();
    return true;
  }

  bool start(Json container, bool object) {
    if (frames_.size() >= kMaxJsonDepth) return false;
    if (builder_) {
      builder_->start(std::move(container));
    } else if (Json* member = envelope_member()) {
      builder_.emplace(member);
      builder_->start(std::move(container));
    }
    frames_.push_back(Frame{object, {}});
    return true;
  }

  bool end() {
    frames_.pop_back();
    if (builder_) builder_->end();
    finish_capture();
    return true;
  }

  void finish_capture() {
    if (builder_ && builder_->done()) builder_.reset();
  }

  std::vector<Frame> frames_;
  std::optional<ValueBuilder> builder_;
};

Json member_or_null(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? Json(nullptr) : *it;
}

}  // namespace

std::optional<CopyEnvelope> read_copy_envelope(std::FILE* file) {
  EnvelopeReader reader;
  try {
    if (!Json::sax_parse(file, &reader)) return std::nullopt;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return reader.envelope;
}

CopyEnvelope copy_envelope_of(const Json& copy) {
  CopyEnvelope envelope;
  if (!copy.is_object()) return envelope;
  envelope.exported_at = member_or_null(copy, "exportedAt");
  envelope.format = member_or_null(copy, "format");
  envelope.managed_by = member_or_null(copy, "managedBy");
  envelope.source_business = member_or_null(copy, "sourceBusiness");
  const Json state = member_or_null(copy, "state");
  if (state.is_object()) {
    const Json settings = member_or_null(state, "settings");
    if (settings.is_object()) {
      const Json name = member_or_null(settings, "name");
      if (name.is_string()) envelope.business_name = name.get<std::string>();
    }
  }
  return envelope;
}

}  // namespace quorin
