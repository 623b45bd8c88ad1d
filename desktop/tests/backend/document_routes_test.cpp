// The "pass" and "report" routes through the real dispatcher and store.

#include <gtest/gtest.h>

#include "backend/backend_fixture.h"
#include "base/encoding.h"
#include "pdf/jpeg_samples.h"

namespace quorin::testing {
namespace {

// Signs an owner in on the small state below, sends requests through call() and checks the
// answers, and for reports also what the store holds afterwards. The clients tell the pass cases
// apart: c1 and the U+FFFD client carry a passId, "c 2" has none and c-3 has an empty one. Report
// requests work on the one order, wo1, and the stored text shows whether a write took place.
constexpr const char* kState = R"({"clients":[{"id":"c1","passId":"QUORIN-0A1B2C3D"},{"id":"c 2"},{"id":"c-3","passId":""},)"
                               R"({"id":"\uFFFD","passId":"QUORIN-0E0F0A0B"}],)"
                               R"("orders":[{"id":"wo1","number":"WO-0001","status":"Completed"}],"settings":{"name":"Acme"}})";

TEST_F(BackendTest, PassAnswersBothImagesOfARegularClient) {
  sign_in_owner(kState);
  // A byte that is not UTF-8 reads as U+FFFD, the id of the last client.
  for (const char* path : {"pass?id=c1", "pass?x=1&id=c1&id=c 2", "pass?id=%63%31", "pass?id=%FF"}) {
    // The second path names id twice and is answered by the first, since "c 2" has no pass to
    // show; %63%31 decodes to c1.
    ApiResult answer = call(path);
    ASSERT_TRUE(answer.ok()) << path << ": " << answer.error();
    EXPECT_TRUE((*answer)["qr"].get<std::string>().starts_with("data:image/svg+xml;base64,")) << path;
    EXPECT_TRUE((*answer)["barcode"].get<std::string>().starts_with("data:image/svg+xml;base64,")) << path;
  }
}

TEST_F(BackendTest, PassRefusesWithTheRoutesMessages) {
  sign_in_owner(kState);
  // Without an id parameter the answer speaks of the client. With one, an unknown client, a
  // missing passId and an empty passId share the other message; c%2D3 decodes to c-3.
  const std::pair<const char*, const char*> cases[] = {
      {"pass", "Client not found"},
      {"pass?", "Client not found"},
      {"pass?client=c1", "Client not found"},
      {"pass?id=nobody", "No regular client pass"},
      {"pass?id=c+2", "No regular client pass"},
      {"pass?id=c%2D3", "No regular client pass"},
  };
  for (const auto& [path, message] : cases) {
    ApiResult answer = call(path);
    ASSERT_FALSE(answer.ok()) << path;
    EXPECT_EQ(answer.error(), message) << path;
  }
}

TEST_F(BackendTest, ReportStoresThePdfOnItsWorkOrderAndAnswersTheWorkspace) {
  Business business = sign_in_owner(kState);
  std::string page = pdf_test::jpeg_data_url(pdf_test::convert_jpeg("red", 40, 60));
  // The number 7 among the pages does not get the report refused: the image beside it is enough
  // for a PDF.
  ApiResult answer = call("report", Json{{"id", "wo1"}, {"pages", {page, 7}}});
  ASSERT_TRUE(answer.ok()) << answer.error();

  const Json& result = (*answer)["result"];
  EXPECT_EQ(result["number"], "WO-0001");
  EXPECT_EQ(result["status"], "Completed");
  EXPECT_TRUE(result["reportAt"].get<std::string>().ends_with("+00:00"));
  auto pdf = from_base64(result["report"].get<std::string>());
  ASSERT_TRUE(pdf.has_value());
  EXPECT_TRUE(pdf->starts_with("%PDF-"));

  Json stored = Json::parse(stored_state(business.id));
  // The stored order, the answer's result and the order in the returned workspace must be the same
  // record, report included.
  EXPECT_EQ(stored["orders"][0], result);
  EXPECT_EQ((*answer)["workspace"]["state"]["orders"][0], result);
  EXPECT_EQ(backup_checks_.size(), 1u);
}

TEST_F(BackendTest, ReportRefusesBadRequestsAndStoresNothing) {
  Business business = sign_in_owner(kState);
  std::string page = pdf_test::jpeg_data_url(pdf_test::convert_jpeg("blue", 20, 20));
  // One good page repeated 101 times, so that the count is what gets refused.
  Json too_many = Json::array();
  for (int i = 0; i < 101; ++i) too_many.push_back(page);
  // A body without either member is refused for its work order, not its pages, and an id that is a
  // number counts as not found.
  const std::pair<Json, const char*> cases[] = {
      {Json::object(), "Work order not found"},
      {Json{{"id", 1}, {"pages", {page}}}, "Work order not found"},
      {Json{{"id", "wo1"}}, "Invalid report pages"},
      {Json{{"id", "wo1"}, {"pages", "x"}}, "Invalid report pages"},
      {Json{{"id", "wo1"}, {"pages", Json::array()}}, "Invalid report pages"},
      {Json{{"id", "wo1"}, {"pages", too_many}}, "Invalid report pages"},
      {Json{{"id", "nobody"}, {"pages", {page}}}, "Work order not found"},
  };
  const std::string before = stored_state(business.id);
  for (const auto& [body, message] : cases) {
    ApiResult answer = call("report", body);
    ASSERT_FALSE(answer.ok()) << body.dump();
    EXPECT_EQ(answer.error(), message) << body.dump();
  }
  EXPECT_EQ(stored_state(business.id), before);
  EXPECT_TRUE(backup_checks_.empty());
}

}  // namespace
}  // namespace quorin::testing
