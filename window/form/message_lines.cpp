#include "window/form/message_lines.h"

#include <utility>

namespace rumitaku::form {
namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// One line, without its line end.
void appendBroken(std::u16string_view line, std::u16string& out) {
  while (line.size() > kMessageLineLength) {
    std::size_t cut = 0;
    // Here i counts the characters kept, so the separator at i - 1 ends the upper line; with
    // separators at indexes 20 and 59, cut is 60.
    for (std::size_t i = kMessageLineLength; i > 0; --i) {
      if (isSeparator(line[i - 1])) {
        cut = i;
        break;
      }
    }
    if (cut == 0) break;
    out += line.substr(0, cut);
    out += u"\r\n";
    line.remove_prefix(cut);
  }
  out += line;
}

// Where each of paths stands in line: [start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>> pathsIn(std::u16string_view line,
                                                         const std::vector<std::u16string>& paths) {
  std::vector<std::pair<std::size_t, std::size_t>> found;
  for (const std::u16string& path : paths) {
    if (path.empty()) continue;
    for (std::size_t at = line.find(path); at != std::u16string_view::npos;
         at = line.find(path, at + path.size())) {
      found.emplace_back(at, at + path.size());
    }
  }
  return found;
}

bool breaksAfter(char16_t c) {
  return c == u' ' || c == u'、' || c == u'。' || c == u'」' || c == u'）';
}

bool breaksBefore(char16_t c) { return c == u'「' || c == u'（'; }

enum class Place { None, InPath, Outside };

// Whether and where the line may be broken before position at (0 < at < size).
Place placeBefore(std::u16string_view line,
                  const std::vector<std::pair<std::size_t, std::size_t>>& paths, std::size_t at) {
  for (const auto& [start, end] : paths) {
    if (start < at && at < end) return isSeparator(line[at - 1]) ? Place::InPath : Place::None;
  }
  // After a separator of a path not named is never inside a name either.
  const bool breaks =
      breaksAfter(line[at - 1]) || isSeparator(line[at - 1]) || breaksBefore(line[at]);
  return breaks ? Place::Outside : Place::None;
}

// A path is broken only where no place outside it fits. The paths are found
// in the whole line, before any of it is broken off.
void appendFitted(std::u16string_view whole, const std::vector<std::u16string>& paths,
                  const std::function<bool(std::u16string_view)>& fits, std::u16string& out) {
  const auto inLine = pathsIn(whole, paths);
  std::size_t from = 0;
  while (!fits(whole.substr(from))) {
    std::size_t first = 0;
    std::size_t inPath = 0;
    std::size_t outside = 0;
    for (std::size_t at = whole.size() - 1; at > from && outside == 0; --at) {
      const Place place = placeBefore(whole, inLine, at);
      if (place == Place::None) continue;
      first = at;
      if (place == Place::InPath && inPath != 0) continue;
      if (!fits(whole.substr(from, at - from))) continue;
      (place == Place::InPath ? inPath : outside) = at;
    }
    const std::size_t cut = outside != 0 ? outside : inPath != 0 ? inPath : first;
    if (cut == 0) break;
    out += whole.substr(from, cut - from);
    out += u"\r\n";
    from = cut;
  }
  out += whole.substr(from);
}

// Calls each with every line of text, without its end, and the end.
template <class Each>
void forEachLine(std::u16string_view text, Each each) {
  while (true) {
    const std::size_t end = text.find(u'\n');
    if (end == std::u16string_view::npos) {
      each(text, std::u16string_view());
      return;
    }
    const std::size_t lineEnd = end > 0 && text[end - 1] == u'\r' ? end - 1 : end;
    each(text.substr(0, lineEnd), text.substr(lineEnd, end + 1 - lineEnd));
    text.remove_prefix(end + 1);
  }
}

}  // namespace

std::u16string brokenToFit(std::u16string_view text, const std::vector<std::u16string>& paths,
                           const std::function<bool(std::u16string_view)>& fits) {
  std::u16string out;
  out.reserve(text.size() + 16);
  forEachLine(text, [&](std::u16string_view line, std::u16string_view end) {
    appendFitted(line, paths, fits, out);
    out += end;
  });
  return out;
}

std::u16string brokenAtPathSeparators(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / kMessageLineLength * 2);
  forEachLine(text, [&](std::u16string_view line, std::u16string_view end) {
    appendBroken(line, out);
    out += end;
  });
  return out;
}

}  // namespace rumitaku::form
