// What a file that code page 932 cannot read seems to be saved as instead,
// so that a refusal can tell how to save it again.
#pragma once

#include <string_view>

namespace rumitaku {

enum class ApparentEncoding { Unknown, Utf8, EucJp };

// Whether bytes hold a character beyond ASCII and every such byte stands in
// an EUC-JP character: two bytes from 0xA1 to 0xFE (JIS X 0208), 0x8E and a
// half-width katakana from 0xA1 to 0xDF, or 0x8F and two such bytes (JIS X 0212).
bool looksLikeEucJp(std::string_view bytes);

// Utf8 for well-formed UTF-8 beyond ASCII, else EucJp where it looks so.
ApparentEncoding apparentEncoding(std::string_view bytes);

}  // namespace rumitaku
