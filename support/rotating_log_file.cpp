/*
 * Appends text to a log file that is opened on the first write and whose size is tracked, so that
 * a write that would pass the limit first shifts the old files along and reopens a fresh file. Any
 * failure closes the stream and keeps a reason, so the next write opens everything again.
 */
#include "support/rotating_log_file.h"

#include <cerrno>
#include <system_error>

namespace qiru {

namespace fs = std::filesystem;

RotatingLogFile::RotatingLogFile(fs::path path, std::uint64_t limitBytes, int oldFilesKept)
    : path_(std::move(path)), limitBytes_(limitBytes), oldFilesKept_(oldFilesKept < 0 ? 0 : oldFilesKept) {}

fs::path RotatingLogFile::oldFile(const fs::path& path, int n) {
  fs::path old = path;
  // For qiru-pk.log and n = 2 this builds qiru-pk.2.log in the same folder.
  old.replace_filename(path.stem().native() + fs::path("." + std::to_string(n)).native() + path.extension().native());
  return old;
}

bool RotatingLogFile::fail(std::string why) {
  failure_ = std::move(why);
  out_.close();
  out_.clear();
  return false;
}

bool RotatingLogFile::open() {
  std::error_code error;
  if (path_.has_parent_path()) fs::create_directories(path_.parent_path(), error);
  if (error) return fail("its folder cannot be made: " + error.message());
  errno = 0;
  out_.open(path_, std::ios::binary | std::ios::app);
  if (!out_) return fail("it cannot be opened for writing: " + std::generic_category().message(errno));
  const std::uintmax_t size = fs::file_size(path_, error);
  size_ = error ? 0 : size;
  return true;
}

void RotatingLogFile::rotate() {
  out_.close();
  std::error_code ignored;
  // Renaming onto an existing file fails on Windows: the place is cleared first.
  fs::remove(oldFilesKept_ > 0 ? oldFile(path_, oldFilesKept_) : path_, ignored);
  // Highest first, so each rename lands on a place already emptied; with no old files kept, the
  // remove above deletes the log itself.
  for (int n = oldFilesKept_ - 1; n >= 1; --n) fs::rename(oldFile(path_, n), oldFile(path_, n + 1), ignored);
  if (oldFilesKept_ > 0) fs::rename(path_, oldFile(path_, 1), ignored);
}

bool RotatingLogFile::write(std::string_view text) {
  if (!out_.is_open() && !open()) return false;
  // An empty file is never rotated, so a single text longer than the limit is still written. With
  // limit 100, size 90 and a text of 20, 110 passes the limit and the file rotates first.
  if (size_ > 0 && size_ + text.size() > limitBytes_) {
    rotate();
    if (!open()) return false;
  }
  errno = 0;
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
  out_.flush();
  if (!out_) return fail("writing failed: " + std::generic_category().message(errno));
  size_ += text.size();
  return true;
}

}  // namespace qiru
