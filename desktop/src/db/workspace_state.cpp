#include "db/workspace_state.h"

#include "db/accounts.h"
#include "db/catalog_members.h"
#include "db/statement.h"

namespace quorin {

namespace {

Status write_state(Database& db, const std::string& business_id, const std::string& state) {
  Result<Statement> update = Statement::prepare(db, "UPDATE businesses SET state=? WHERE id=?");
  if (!update) return update.failure();
  Result<int64_t> changed = update->bind(1, state).bind(2, business_id).run();
  if (!changed) return changed.failure();
  if (*changed == 0) return fail(kBusinessNotFoundMessage);
  return {};
}

Result<Json> read_state(Database& db, const std::string& business_id) {
  Result<Statement> query = Statement::prepare_cached(db, "SELECT state FROM businesses WHERE id=?");
  if (!query) return query.failure();
  Result<bool> row = query->bind(1, business_id).step();
  if (!row) return row.failure();
  if (!*row) return fail(kNoRowsMessage);
  Result<std::string> text = query->text(0);
  if (!text) return text.failure();
  Result<Json> state = read_json(*text);
  if (!state) return state.failure();
  if (!state->is_object()) return fail(kInvalidWorkspaceStateMessage);
  return state;
}

Status merge_catalog(Json& state, const std::string& kind, const Json& payload) {
  if (kind == "services" || kind == "products") {
    state[kind] = payload;
    return {};
  }
  if (kind == "registry") {
    if (!payload.is_object()) return fail(kInvalidRegistryPayloadMessage);
    copy_catalog_members(state, payload, kRegistryMembers);
    return {};
  }
  if (kind == "people") {
    if (!payload.is_object()) return fail(kInvalidPeoplePayloadMessage);
    copy_catalog_members(state, payload, kPeopleMembers);
    return {};
  }
  return fail(kUnknownCatalogKindMessage);
}

}  // namespace

Status save_workspace_state(Database& db, const std::string& business_id, const std::string& state) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Status written = write_state(db, business_id, state);
    if (!written) return written;
    return transaction->commit();
  });
}

Status store_catalog(Database& db, const std::string& business_id, const std::string& kind, Json payload) {
  return with_lock(db, [&](Database& db) -> Status {
    Result<Transaction> transaction = Transaction::begin(db);
    if (!transaction) return transaction.failure();
    Result<Json> state = read_state(db, business_id);
    if (!state) return state.failure();
    Status merged = merge_catalog(*state, kind, payload);
    if (!merged) return merged;
    Status written = write_state(db, business_id, write_json(*state));
    if (!written) return written;
    return transaction->commit();
  });
}

}  // namespace quorin
