/*
 * Finds a client in the workspace state and draws its pass id as two symbols, giving both or the
 * first failure.
 */
#include "pdf/client_pass.h"

#include "pdf/code128.h"
#include "pdf/loose_json.h"
#include "pdf/qr_code.h"

namespace quorin {

Result<Json> client_pass_images(const Json& state, std::string_view client_id) {
  const Json* client = find_record_by_id(list_field(state, "clients"), client_id);
  if (client == nullptr || !has_nonempty_text(*client, "passId")) return fail("No regular client pass");
  const std::string pass_id = text_field(*client, "passId");
  Result<std::string> qr = qr_svg(pass_id);
  if (!qr.ok()) return qr.failure();
  // An id with characters outside code set B fails here, even though its QR code was drawn.
  Result<std::string> barcode = code128_svg(pass_id);
  if (!barcode.ok()) return barcode.failure();
  return Json{{"qr", *qr}, {"barcode", *barcode}};
}

}  // namespace quorin
