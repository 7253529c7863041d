#include "service/sqlite_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace glintara::service {
namespace {

bool same(const struct stat &st, dev_t device, ino_t inode) { return st.st_dev == device && st.st_ino == inode; }

std::string folderOf(const std::string &path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? "." : folder.string();
}

} // namespace

std::unique_ptr<SqliteFile> SqliteFile::hold(const std::string &path, std::string &error) {
    // SQLite makes its log and shared-memory files beside the database; without them it would
    // open the file read-only and fail every sync.
    if (::access(folderOf(path).c_str(), W_OK) != 0) {
        error = "cannot write in the folder of " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write to " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    // flock, not fcntl: SQLite's own fcntl locks on the file would be dropped with any of its
    // descriptors, and flock's are apart from them.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int reason = errno;
        ::close(fd);
        error = reason == EWOULDBLOCK ? path + " is in use by another glintara-service"
                                      : "cannot lock " + path + ": " + std::strerror(reason);
        return nullptr;
    }
    struct stat st;
    ::fstat(fd, &st);
    return std::unique_ptr<SqliteFile>(new SqliteFile(path, fd, {st.st_dev, st.st_ino}));
}

SqliteFile::~SqliteFile() { ::close(fd_); }

bool SqliteFile::watchLog() {
    struct stat st;
    if (::stat((path_ + "-wal").c_str(), &st) != 0) return false;
    log_ = {st.st_dev, st.st_ino};
    return true;
}

// An open file keeps its inode, so a new file at the path never has the same one.
bool SqliteFile::inPlace() const {
    struct stat file, log;
    return ::stat(path_.c_str(), &file) == 0 && same(file, file_.device, file_.inode) &&
           ::stat((path_ + "-wal").c_str(), &log) == 0 && same(log, log_.device, log_.inode);
}

} // namespace glintara::service
