#pragma once
// The diagnostics log's file, kept small: when a line would take it past
// its size limit, it becomes the first old file (qiru-pk.1.log beside
// qiru-pk.log), the old files move one place on, the oldest goes, and a new
// file starts. So the log never takes more than (old files + 1) x the limit.
//
// A file that cannot be written (its folder cannot be made or is read-only,
// the disk is full) costs the lines, never the program: the write says so,
// and the next write tries again from the start.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace qiru {

class RotatingLogFile {
 public:
  RotatingLogFile(std::filesystem::path path, std::uint64_t limitBytes, int oldFilesKept);

  // Appends the text and hands it to the system. False when it could not:
  // failure() then says why.
  bool write(std::string_view text);
  const std::string& failure() const { return failure_; }
  const std::filesystem::path& path() const { return path_; }

  // The n-th old file (1: the newest) of a log file.
  static std::filesystem::path oldFile(const std::filesystem::path& path, int n);

 private:
  bool open();
  // Moves the file and its old files one place on.
  void rotate();
  bool fail(std::string why);

  std::filesystem::path path_;
  std::uint64_t limitBytes_;
  int oldFilesKept_;
  std::ofstream out_;
  std::uint64_t size_ = 0;  // bytes in the open file
  std::string failure_;
};

}  // namespace qiru
