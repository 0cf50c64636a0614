// The scenario file on disk and the ScenarioText in memory, both directions:
// how the UTF-16 references read and write a scenario.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "renumber/scenario_file.h"

namespace rumitaku {

// The whole scenario as UTF-16 code units (code page 932 holds only BMP
// characters, so one unit is one character), lines joined by kLineMark.
using ScenarioText = std::u16string;

inline constexpr char16_t kLineMark = u'\u0001';

// How the lines of a file end: at every LF in a file that holds LF and no CR
// at all, else at CR LF or a lone CR, a lone LF being text.
LineEnds lineEndsIn(std::string_view bytes);

// Decodes code page 932 and joins the lines with kLineMark; no empty line
// follows a final line end. Throws RenumberFailure naming the line of a byte
// sequence that is not code page 932, or of a byte 0x01 (it would pass for a
// line mark).
ScenarioText decodeScenario(std::string_view bytes, LineEnds ends = LineEnds::CrLf);

// Each piece between line marks, encoded and followed by the line end; the
// empty text gives no bytes. Throws RenumberFailure for a character without a
// code.
std::string encodeScenario(std::u16string_view text, LineEnds ends = LineEnds::CrLf);

// The same bytes, written over the text's own memory, which they never
// outgrow: no second buffer of the file's size. The text is spent.
std::string_view encodeScenarioInPlace(ScenarioText& text, LineEnds ends = LineEnds::CrLf);

ScenarioText readScenarioText(const std::filesystem::path& path);

// Replaces the file at path as a whole, or leaves it as it was. A new file gets
// the permissions of permissionsFrom (the scenario) as a copy would.
void writeScenarioText(const std::filesystem::path& path, std::u16string_view text,
                       const std::filesystem::path& permissionsFrom = {});
// The same, encoding over the text's own memory; the text is spent.
void writeScenarioTextInPlace(const std::filesystem::path& path, ScenarioText&& text,
                              const std::filesystem::path& permissionsFrom = {});

}  // namespace rumitaku
