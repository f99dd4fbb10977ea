/*
 * Produces an upper-case hex MD5 digest, either of a file read in chunks or of bytes already in
 * memory. Both paths go through Md5Digest and finishedHex, so the same content gives the same
 * string either way. Any failure gives "", which callers treat as no digest.
 */
#include "materials/md5.h"

#include <fstream>
#include <memory>

#include "materials/md5_digest.h"

namespace qiru {
namespace {

std::string finishedHex(Md5Digest& context) {
  Md5Bytes digest;
  // A failed finish gives "" rather than a partial digest.
  if (!context.finish(digest)) return {};
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string hex;
  for (std::uint8_t byte : digest) {
    // The high nibble comes first: byte 0x3C becomes "3C".
    hex += kHexDigits[byte >> 4];
    hex += kHexDigits[byte & 0x0F];
  }
  return hex;
}

}  // namespace

std::size_t md5ChunkBytes(std::uintmax_t fileBytes) {
  constexpr std::uintmax_t kMiB = 1 << 20;
  const std::uintmax_t mebibytes = fileBytes / kMiB;
  // Sizes are truncated to whole MiB: 60 MiB reads 10 MiB at a time, 11 MiB reads 5, and exactly
  // 10 MiB reads 1, since 10 is not above 10.
  if (mebibytes >= 50) return 10 * kMiB;
  if (mebibytes > 10) return 5 * kMiB;
  return kMiB;
}

std::string fileMd5(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  const std::size_t chunkBytes = md5ChunkBytes(size);
  const auto chunk = std::make_unique_for_overwrite<char[]>(chunkBytes);
  Md5Digest context;
  // The final short read sets failbit but leaves gcount above zero, so the tail is still hashed;
  // the next pass has neither condition and ends the loop.
  while (in.read(chunk.get(), static_cast<std::streamsize>(chunkBytes)) || in.gcount() > 0) {
    context.update({reinterpret_cast<const std::uint8_t*>(chunk.get()), static_cast<std::size_t>(in.gcount())});
  }
  // bad() separates a real read error from the failbit that end of file sets.
  if (in.bad()) return {};
  return finishedHex(context);
}

std::string bytesMd5(std::string_view bytes) {
  Md5Digest context;
  context.update({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return finishedHex(context);
}

}  // namespace qiru
