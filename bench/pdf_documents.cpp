// Document generation as a ratio to writing the same number of bytes to a
// file, both measured in the same run: a quotation of 40 product lines, a run
// sheet of 500 work orders and a service report of 100 page images.
//
// usage: bench_pdf_documents [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/encoding.h"
#include "base/json.h"
#include "base/random.h"
#include "pdf/quotation_pdf.h"
#include "pdf/report_pdf.h"
#include "pdf/run_sheet_pdf.h"
#include "ratio_reporter.h"

namespace {

using quorin::Json;

// The names in document_cases() spell out these three counts, so a change here needs new names
// there.
constexpr int kQuotationLines = 40;
constexpr int kRunSheetOrders = 500;
constexpr int kReportPages = 100;
// A page drawn by the interface at print resolution compresses to roughly this.
constexpr size_t kReportPageBytes = 180 * 1024;
// Serves both as the date of every order and as the date the sheet is rendered for, so that all
// 500 orders belong to the sheet.
constexpr const char* kDate = "2026-05-04";

Json quotation_state() {
  Json lines = Json::array();
  for (int i = 0; i < kQuotationLines; ++i) {
    lines.push_back({{"name", "Copper pipe, insulated, 3/8 inch, batch " + std::to_string(i)},
                     {"quantityMillis", 1500 + i},
                     {"unitOfMeasure", "Meters"},
                     {"unitPriceCents", 250000 + i},
                     {"lineTotalCents", 375000 + i},
                     {"warranty", {{"months", 12}, {"provider", "CoolParts"}, {"terms", "Covers leaks only."}}}});
  }
  // The id has to be the one document_cases() passes to the quotation renderer.
  Json request = {{"id", "r-1"},
                  {"number", "REQ-0042"},
                  {"quoteVersion", 1},
                  {"customerSnapshot", {{"name", "Nimal Perera"}, {"addressLine1", "45 Temple Lane"}, {"city", "Kandy"}}},
                  {"serviceSnapshot", {{"name", "AC Full Service"}}},
                  {"productProvider", "company"},
                  {"productLines", lines},
                  {"issue", std::string(300, 'w')},
                  {"quotation", {{"number", "QTN-0042"}, {"revision", 1}}}};
  return {{"settings", {{"name", "Lanka Cool Services"}}}, {"requests", Json::array({request})}};
}

// Each order gets a client and a piece of equipment of its own, tied to it by the ids "c-" and
// "q-" plus the index, so the lists grow together to 500 entries each.
Json run_sheet_state() {
  Json orders = Json::array(), clients = Json::array(), equipment = Json::array();
  for (int i = 0; i < kRunSheetOrders; ++i) {
    std::string n = std::to_string(i);
    clients.push_back({{"id", "c-" + n}, {"name", "Client " + n}, {"addressLine1", n + " Galle Road"}, {"city", "Colombo"}});
    equipment.push_back({{"id", "q-" + n}, {"number", "EQP-" + n}, {"name", "Split AC"}, {"model", "AR12"}, {"serial", "SN-" + n}});
    char time[6];
    // Five characters and the terminator fill the buffer exactly. Hours run from 06 to 19 and
    // minutes from 00 to 59: order 75 gets 6 + 75 % 14 = 11 and 75 % 60 = 15, so "11:15".
    std::snprintf(time, sizeof time, "%02d:%02d", 6 + i % 14, i % 60);
    orders.push_back({{"id", "o-" + n}, {"number", "WO-" + n}, {"date", kDate}, {"time", time}, {"status", "Scheduled"},
                      {"clientId", "c-" + n}, {"serviceName", "AC Full Service"}, {"zoneName", "Colombo South"},
                      {"equipmentIds", Json::array({"q-" + n})}, {"actionInstructions", "Call the client on arrival."}});
  }
  return {{"settings", {{"name", "Lanka Cool Services"}}}, {"orders", orders}, {"clients", clients}, {"equipment", equipment}};
}

std::vector<std::string> report_pages() {
  std::string jpeg = "\xFF\xD8";
  // The length is given because the literal contains zero bytes, at which a string built from the
  // bare pointer would end.
  std::string frame("\xFF\xC0\x00\x11\x08\x0D\xB4\x09\xB0\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
  // Random bytes stand in for the image data, as they leave nothing for a compressor to gain. The
  // result has the markers and frame header of a JPEG but is no picture that could be decoded.
  jpeg += frame + quorin::random_bytes(kReportPageBytes) + "\xFF\xD9";
  // One page is built and repeated, so all 100 entries are equal. Base64 makes each about a third
  // longer than its bytes, some 246,000 characters.
  return std::vector<std::string>(kReportPages, "data:image/jpeg;base64," + quorin::to_base64(jpeg));
}

// The name, prefixed with "write_" or "render_", becomes the benchmark's name and is put together
// again in main to look up its time.
struct DocumentCase {
  const char* name;
  std::function<std::string()> render;
};

const std::vector<DocumentCase>& document_cases() {
  // The list has to outlive main's registration loop, because the benchmarks keep pointers to its
  // elements and run later. The inputs are static too, so the lambdas reach them without a capture
  // and building them is not part of a measured render.
  static const std::vector<DocumentCase> cases = [] {
    static const Json quotation = quotation_state();
    static const Json sheet = run_sheet_state();
    static const std::vector<std::string> pages = report_pages();
    return std::vector<DocumentCase>{
        {"quotation_40_lines", [] { return quorin::render_quotation_pdf(quotation, "r-1").value().bytes; }},
        {"run_sheet_500_orders", [] { return quorin::render_run_sheet_pdf(sheet, kDate).value().bytes; }},
        {"report_100_pages", [] { return quorin::render_report_pages_pdf(pages).value(); }},
    };
  }();
  return cases;
}

std::filesystem::path bench_file() {
  // The random part keeps runs apart, and the static keeps one path for the whole run, so main
  // removes the very file that was written.
  static const std::filesystem::path file = std::filesystem::temp_directory_path() / ("quorin-bench-pdf-" + quorin::uuid_v4());
  return file;
}

void render_document(benchmark::State& state, const DocumentCase* document) {
  size_t size = 0;
  for (auto _ : state) {
    std::string bytes = document->render();
    size = bytes.size();
    // Keeps the compiler from dropping a render whose result is otherwise used only for its size.
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// The baseline: the same number of bytes written to a file and closed.
void write_bytes(benchmark::State& state, size_t size) {
  // Filled before the loop, so that only opening, writing and closing are timed.
  const std::string bytes(size, 'x');
  for (auto _ : state) {
    // Opening with "wb" empties the file, so each iteration writes it from the start and it never
    // grows beyond one document.
    FILE* file = std::fopen(bench_file().c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
      state.SkipWithError("Unable to write the baseline file");
    }
    // The file may be null here after a failed open. Closing also writes out what stdio still
    // buffers, so it belongs in the measured time.
    if (file != nullptr) std::fclose(file);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

using quorin::bench::RatioReporter;

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, size_t> sizes;
  for (const DocumentCase& document : document_cases()) {
    // Each document is rendered once before any benchmark runs, since the baseline has to know how
    // many bytes to write. This happens even for documents that a filter then leaves out.
    size_t size = document.render().size();
    sizes[document.name] = size;
    benchmark::RegisterBenchmark((std::string("write_") + document.name).c_str(), write_bytes, size)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // The loop variable is a reference, so this is the address of the element in the static list
    // and not of a copy that ends with the loop.
    benchmark::RegisterBenchmark((std::string("render_") + document.name).c_str(), render_document, &document)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nDocument generation as a ratio to writing the same bytes to a file:\n");
  for (const DocumentCase& document : document_cases()) {
    const double baseline = reporter.time_of(std::string("write_") + document.name + "/real_time");
    const double measured = reporter.time_of(std::string("render_") + document.name + "/real_time");
    // Without a positive time for both, as when a filter leaves one out, there is no ratio to
    // print. A write of 3 ms and a render of 45 ms would print 15.00x.
    if (baseline <= 0 || measured <= 0) continue;
    std::printf("  %-22s %9zu bytes: %.2fx\n", document.name, sizes[document.name], measured / baseline);
  }
  benchmark::Shutdown();
  // If no baseline ran, the file does not exist and the call simply removes nothing. No target is
  // set here, so the exit status does not depend on the ratios.
  std::filesystem::remove(bench_file());
  return 0;
}
