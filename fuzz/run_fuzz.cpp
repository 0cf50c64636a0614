// A whole run on a file in a temporary folder. The first byte chooses the
// start number and the subroutine option, the rest is the scenario file.
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

#include "fuzz/fuzz_input.h"
#include "renumber/platform/platform.h"
#include "renumber/run.h"
#include "renumber/scenario_file.h"
#include "tests/reference/scenario_codec.h"
#include "tests/support/byte_stages.h"

namespace rumitaku::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::u16string_view, 8> kStartNumbers{u"0000", u"1",     u"9998", u"9999",
                                                           u"-1",   u"10000", u"12ab", u"9e99"};

class Recorder : public Notifier {
 public:
  void showMessage(const std::u16string&, MessageIcon icon) override {
    ++messages;
    lastIcon = icon;
  }
  // The failure path turns the cursor off even when it was never on.
  void setBusy(bool on) override {
    FUZZ_CHECK(!(on && busy));
    busy = on;
  }
  int messages = 0;
  MessageIcon lastIcon = MessageIcon::None;
  bool busy = false;
};

// A folder of its own for each input, in memory where the system has one; it
// is removed again after the input, so only a crash leaves it behind.
fs::path freshFolder() {
  static std::random_device random;
  std::error_code error;
  const fs::path base =
      fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  fs::path made;
  do {
    made = base / ("rumitaku-fuzz-" + std::to_string(random()));
  } while (!fs::create_directory(made));
  return made;
}

std::optional<std::string> contentOf(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool holdsTemporaries(const fs::path& path) {
  for (const auto& entry : fs::directory_iterator(path)) {
    if (entry.path().extension() == fs::path(platform::kTempSuffix)) return true;
  }
  return false;
}

// Without targets the new file is the scenario with its line ends made CR LF,
// or LF for a file read at LF.
void checkUnrenamedOutput(std::string_view scenario, const std::string& output) {
  const LineEnds ends = lineEndsIn(scenario);
  const ScenarioText text = decodeScenario(scenario, ends);
  const std::optional<EventLists> lists = test::scanWithBytes(text, true);
  if (lists && lists->targets.empty()) {
    FUZZ_CHECK(output == encodeScenario(text, ends));
  }
}

}  // namespace
}  // namespace rumitaku::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace rumitaku;
  namespace fs = std::filesystem;
  if (size == 0) return 0;
  const fs::path folder = fuzz::freshFolder();
  const fs::path scenario = folder / "s.snr";
  const fs::path output = folder / "s_rnm.snr";
  const std::string_view bytes = fuzz::asBytes(data + 1, size - 1);
  {
    std::ofstream out(scenario, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const RenumberRequest request{.startNumberText = std::u16string(fuzz::kStartNumbers[data[0] & 7]),
                                .scenarioPath = scenario,
                                .replaceSubroutines = (data[0] & 8) != 0};
  fuzz::Recorder notifier;
  const RunOutcome outcome = runRenumber(request, notifier);

  FUZZ_CHECK(fuzz::contentOf(scenario) == std::string(bytes));
  FUZZ_CHECK(notifier.messages == 1);
  FUZZ_CHECK(!notifier.busy);
  FUZZ_CHECK(!fuzz::holdsTemporaries(folder));
  const auto written = fuzz::contentOf(output);
  FUZZ_CHECK(written.has_value() == (outcome == RunOutcome::Succeeded));
  FUZZ_CHECK((notifier.lastIcon == MessageIcon::Information) == (outcome == RunOutcome::Succeeded));
  if (written) fuzz::checkUnrenamedOutput(bytes, *written);
  fs::remove_all(folder);
  return 0;
}
