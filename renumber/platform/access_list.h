// A POSIX access ACL as Linux stores it in the system.posix_acl_access
// attribute (a version, then tag, permissions, id per entry, little-endian),
// narrowed so that it grants no more than a file's permission bits allow.
// Internal to platform_posix.cpp and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace rumitaku::platform {

inline constexpr const char* kAccessListAttribute = "system.posix_acl_access";

// Narrows the owner, mask and others entries (and the owning group where no
// mask limits it) to the matching bits of limit (0777 style); the named users
// and groups are held by the mask. False where value is not such an ACL.
inline bool narrowAccessList(std::string& value, unsigned limit) {
  constexpr std::size_t kHeader = 4;
  constexpr std::size_t kEntry = 8;
  constexpr std::uint32_t kVersion = 2;
  constexpr unsigned kOwner = 0x01, kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20;
  const auto byte = [&value](std::size_t at) -> unsigned {
    return static_cast<unsigned char>(value[at]);
  };
  if (value.size() < kHeader || (value.size() - kHeader) % kEntry != 0) return false;
  const std::uint32_t version = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
  if (version != kVersion) return false;
  bool masked = false;
  for (std::size_t at = kHeader; at < value.size(); at += kEntry) masked |= byte(at) == kMask;
  for (std::size_t at = kHeader; at < value.size(); at += kEntry) {
    const unsigned tag = byte(at) | byte(at + 1) << 8;
    unsigned allowed = 07;
    if (tag == kOwner) allowed = limit >> 6 & 07;
    if (tag == kMask || (tag == kOwningGroup && !masked)) allowed = limit >> 3 & 07;
    if (tag == kOthers) allowed = limit & 07;
    value[at + 2] = static_cast<char>(byte(at + 2) & allowed);
  }
  return true;
}

}  // namespace rumitaku::platform
