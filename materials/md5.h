#pragma once
// The MD5 digest (RFC 1321) of a whole file, or of the bytes an import
// would write, with which an import tells an identical material from a
// different one of the same name.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qiru {

// Bytes read at a time: larger files are read in larger pieces (1 MiB up
// to 10 MiB, 5 MiB above 10 MiB, 10 MiB from 50 MiB on).
std::size_t md5ChunkBytes(std::uintmax_t fileBytes);

// The digest as 32 upper-case hexadecimal digits; "" when the file cannot
// be read to its end.
std::string fileMd5(const std::filesystem::path& path);

// The digest of bytes at hand, written as fileMd5 writes it.
std::string bytesMd5(std::string_view bytes);

}  // namespace qiru
