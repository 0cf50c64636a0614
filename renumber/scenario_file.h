// How a scenario's lines end, and the name of the new file beside it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rumitaku {

// How the lines of a file end. CrLf: at CR LF or a lone CR, a lone LF being
// text; Lf: at every LF, for a file that holds LF and no CR at all. The new
// file's lines end as the scenario's were read: CR LF, or LF.
enum class LineEnds { CrLf, Lf };

LineEnds lineEndsOf(std::string_view bytes);

// The path with the last four characters of its file name, whatever they are,
// replaced by "_rnm.snr": the new file always stands in the scenario's folder.
// A name that is not valid UTF-8 (POSIX) counts code page 932 characters; on
// Windows the name is first read as Windows opens it, without trailing dots
// and blanks. Throws a ProblemError (OutputNameTooShort) for a name of four
// characters or fewer.
std::filesystem::path outputPathFor(const std::filesystem::path& path);

}  // namespace rumitaku
