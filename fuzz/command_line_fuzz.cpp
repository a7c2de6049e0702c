// libFuzzer: the command line every program reads. The input is split at NUL bytes into
// arguments (the first byte chooses whether --seed is offered). An accepted command line
// holds only values in range, and a refused one says why.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "form/desktop/command_line.h"
#include "fuzz/check.h"

namespace {

// An independent reading of the X geometries ValidGeometry accepts.
bool GeometryInRange(const std::string& g) {
  static const std::regex form("=?([0-9]+)?(?:[xX]([0-9]+))?(?:([+-][0-9]+)([+-][0-9]+))?");
  std::smatch m;
  if (!std::regex_match(g, m, form) || g.empty() || g == "=") return false;
  for (int k = 1; k <= 4; ++k) {
    if (!m[k].matched) continue;
    std::string digits = k <= 2 ? m[k].str() : m[k].str().substr(1);
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));  // X reads 007 as 7
    if (digits.size() > 6) return false;
    const long v = std::strtol(digits.c_str(), nullptr, 10);
    if (k <= 2 ? (v < 1 || v > 16384) : v > 32767) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool allow_seed = data[0] & 1;
  std::vector<std::string> words{"prog"};
  std::string word;
  for (size_t i = 1; i < size && words.size() < 64; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  if (!word.empty()) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(words.size());

  // The toolkit stand-in takes -display NAME and a valid -geometry, as the window layer does.
  const form::ToolkitArgs toolkit = [](int n, const char* const* v, int i) {
    const std::string a = v[i];
    if (i + 1 >= n) return 0;
    if (a == "-display") return 2;
    if (a == "-geometry") {
      const bool ok = form::ValidGeometry(v[i + 1]);
      FUZZ_CHECK(ok == GeometryInRange(v[i + 1]));
      return ok ? 2 : 0;
    }
    return 0;
  };

  form::Options opt;
  std::string error;
  const bool ok = form::ParseCommandLine(argc, argv.data(), allow_seed, opt, error, toolkit);
  if (!ok) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  FUZZ_CHECK(opt.frames >= 0 && opt.frames <= 100000000);
  FUZZ_CHECK((opt.width == 0) == (opt.height == 0));
  FUZZ_CHECK(opt.width >= 0 && opt.width <= 16384 && opt.height >= 0 && opt.height <= 16384);
  FUZZ_CHECK(allow_seed || !opt.has_seed);
  // A scale is the window's: 0 (the screen's) or within 0.5..4.
  FUZZ_CHECK(opt.scale == 0.0 || (opt.scale >= 0.5 && opt.scale <= 4.0));
  FUZZ_CHECK(opt.scale == 0.0 || !opt.headless || opt.action != form::Options::Action::kRun);
  // A window may be given a size (its drawing area's); frames, pictures and seeds are headless.
  if (opt.action == form::Options::Action::kRun && !opt.headless)
    FUZZ_CHECK(opt.frames == 1 && opt.png.empty() && !opt.has_seed);
  return 0;
}
