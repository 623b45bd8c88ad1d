#include "pdf/code128.h"

#include <array>
#include <vector>

#include "base/encoding.h"
#include "pdf/svg_image.h"

namespace quorin {
namespace {

constexpr int kStartB = 104;
constexpr int kStop = 106;
constexpr int kCheckModulus = 103;
constexpr int kQuietZone = 10;
constexpr int kBarHeight = 45;
constexpr int kSymbolHeight = 55;
constexpr int kScale = 3;
// Code set B holds U+0020 to U+007F. The Part's wider range up to U+0088
// would map U+0080 to U+0088 onto function and start codes, so they are
// refused like any other character outside the set.
constexpr char32_t kFirstCharacter = 0x20;
constexpr char32_t kLastCharacter = 0x7F;

// Bar and space widths of every symbol value (ISO/IEC 15417); the stop
// symbol has a seventh, closing bar.
constexpr std::array<std::string_view, 107> kPatterns = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

}  // namespace

Result<std::string> code128_svg(std::string_view text) {
  std::vector<int> values{kStartB};
  int weighted_sum = kStartB;
  int position = 1;
  for (char32_t c : decode_utf8(text)) {
    if (c < kFirstCharacter || c > kLastCharacter) return fail("Unsupported barcode text");
    int value = static_cast<int>(c - kFirstCharacter);
    values.push_back(value);
    weighted_sum = (weighted_sum + position * value) % kCheckModulus;
    ++position;
  }
  values.push_back(weighted_sum % kCheckModulus);
  values.push_back(kStop);

  std::vector<std::pair<int, int>> bars;  // left edge and width in modules
  int x = kQuietZone;
  for (int value : values) {
    std::string_view pattern = kPatterns[value];
    for (size_t i = 0; i < pattern.size(); ++i) {
      int width = pattern[i] - '0';
      if (i % 2 == 0) bars.emplace_back(x, width);
      x += width;
    }
  }
  const int view_width = x + kQuietZone;
  SvgImage svg(kScale * view_width, kScale * kSymbolHeight, "0 0 " + std::to_string(view_width) + " 55", "100%",
               "100%");
  for (auto [left, width] : bars) svg.add_dark({left, 0, width, kBarHeight});
  return svg.data_url();
}

}  // namespace quorin
