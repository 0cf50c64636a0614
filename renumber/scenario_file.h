// The scenario file on disk and the ScenarioText in memory, both directions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "renumber/shared_types.h"

namespace rumitaku {

// How the lines of a file end. CrLf: at CR LF or a lone CR, a lone LF being
// text; Lf: at every LF, for a file that holds LF and no CR at all. The new
// file's lines end as the scenario's were read: CR LF, or LF.
enum class LineEnds { CrLf, Lf };

LineEnds lineEndsOf(std::string_view bytes);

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

// The path with the last four characters of its file name, whatever they are,
// replaced by "_rnm.snr": the new file always stands in the scenario's folder.
// A name that is not valid UTF-8 (POSIX) counts code page 932 characters; on
// Windows the name is first read as Windows opens it, without trailing dots
// and blanks. Throws RenumberFailure
// for a name of four characters or fewer.
std::filesystem::path outputPathFor(const std::filesystem::path& path);

}  // namespace rumitaku
