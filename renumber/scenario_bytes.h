// The scenario's bytes as a run reads them: a buffer of its own, or read-only
// bytes that something else keeps (a mapping of the file, held open).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace rumitaku {

class ScenarioBytes {
 public:
  // What keeps read-only bytes in place, and tells whether they are still
  // those read: a mapped file that lost pages, or that changed or moved since
  // it was read, is not. That look may throw RenumberFailure.
  class Source {
   public:
    virtual ~Source() = default;
    virtual std::string_view bytes() const = 0;
    virtual bool unchanged() const = 0;
    // The bytes [from, from + length) are not needed in memory for now: a
    // mapping may let their pages go, to read them again from the file.
    virtual void release(std::size_t from, std::size_t length) const {
      (void)from;
      (void)length;
    }
  };

  ScenarioBytes() = default;
  explicit ScenarioBytes(std::string bytes) : owned_(std::move(bytes)) {}
  explicit ScenarioBytes(std::shared_ptr<const Source> source) : source_(std::move(source)) {}
  // The buffer's bytes held read-only, as those of a mapping are: they stay
  // as they are for a look at them after the run.
  static ScenarioBytes readOnly(std::string bytes);

  std::string_view view() const { return source_ ? source_->bytes() : std::string_view(owned_); }
  // Null for a buffer of its own.
  const std::shared_ptr<const Source>& source() const { return source_; }
  // The bytes to change: the buffer itself, or a copy of read-only bytes,
  // whose pages are released as they are copied, so the two are never both
  // whole in memory.
  std::string toString() &&;
  // The bytes with what keeps them in place for as long as it lives.
  struct Kept {
    std::shared_ptr<const void> keeper;
    std::string_view bytes;
  };
  Kept kept() &&;

 private:
  std::string owned_;
  std::shared_ptr<const Source> source_;
};

}  // namespace rumitaku
