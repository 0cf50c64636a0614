/*
 * Builds the one-line result from the counts of a RunSummary. The wording depends first on whether
 * anything was renumbered, then on whether subroutines were kept, and in each case dryRun picks
 * the tense.
 */
#include "cli/summary_text.h"

#include "renumber/messages.h"

namespace rumitaku::cli {
namespace {

std::u16string count(std::size_t value) { return decimal(static_cast<long long>(value)); }

std::u16string keptSubroutines(std::size_t kept) {
  return u"（名前をそのまま残したサブルーチン " + count(kept) + u" 個）";
}

}  // namespace

std::u16string summaryLine(const RunSummary& summary, bool dryRun) {
  std::u16string line;
  if (summary.renumbered > 0) {
    // A single identifier is shown alone; three from CE_0000 on read CE_0000〜CE_0002.
    const std::u16string ids = summary.firstId == summary.lastId
                                   ? summary.firstId
                                   : summary.firstId + u"〜" + summary.lastId;
    line = u"条件イベント " + count(summary.renumbered) + u" 個を " + ids +
           (dryRun ? u" に振り直します" : u" に振り直しました") +
           keptSubroutines(summary.keptSubroutines) + u"。";
  } else if (summary.keptSubroutines > 0) {
    line = std::u16string(dryRun ? u"振り直す条件イベントはなく、IDは変わりません"
                                 : u"振り直す条件イベントはなく、IDは変わっていません") +
           keptSubroutines(summary.keptSubroutines) + u"。";
  } else {
    // Reached only when both counts are 0, so no number of kept subroutines is added.
    line = dryRun ? u"条件イベントが見つからないため、IDは1つも変わりません。"
                  : u"条件イベントが見つからなかったため、IDは1つも変わっていません。";
  }
  return line;
}

}  // namespace rumitaku::cli
