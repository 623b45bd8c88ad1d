/*
 * Looks a path up in the asset table and decompresses its Brotli stream afresh on each call, so
 * the table stays compressed and the caller owns the bytes it gets.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

namespace quorin {

std::optional<std::string> brotli_decompress(std::string_view compressed) {
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!decoder) return std::nullopt;
  std::string output;
  const uint8_t* next_in = reinterpret_cast<const uint8_t*>(compressed.data());
  size_t available_in = compressed.size();
  // Starts as if output were pending so that the loop runs at least once; each round takes up to
  // 65536 bytes, and a stream cut short ends the loop by asking for more input.
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    uint8_t buffer[65536];
    uint8_t* next_out = buffer;
    size_t available_out = sizeof buffer;
    result = BrotliDecoderDecompressStream(decoder, &available_in, &next_in, &available_out, &next_out, nullptr);
    output.append(reinterpret_cast<char*>(buffer), sizeof buffer - available_out);
  }
  BrotliDecoderDestroyInstance(decoder);
  // Bytes left over after the stream's end count as damage too.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || available_in != 0) return std::nullopt;
  return output;
}

std::optional<ServedAsset> serve_asset(const AssetTable& table, std::string_view path) {
  auto found = table.files.find(path);
  if (found == table.files.end()) found = table.files.find(std::string_view("/index.html"));
  if (found == table.files.end()) return std::nullopt;
  auto bytes = brotli_decompress(found->second.compressed);
  if (!bytes) return std::nullopt;
  // After the fallback found->first is "/index.html", not the path asked for.
  return ServedAsset{found->first, std::move(*bytes), std::string(found->second.mime_type)};
}

}  // namespace quorin
