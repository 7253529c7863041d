#pragma once
#include <sys/types.h>

#include <memory>
#include <string>

namespace glintara::service {

// The SQLite file one service process writes, held for the process's life. An exclusive lock
// refuses a second process (the kernel drops it with a killed one, so a restart is never
// blocked), and the file and its log are checked before each commit is answered: a sync
// acknowledged on a file deleted or replaced behind the service's back would be gone at the next
// start.
class SqliteFile {
public:
    // Opens `path` (made when missing) and takes its lock. Nothing, and a one-line `error`, when
    // it or its folder cannot be written or another process holds it.
    static std::unique_ptr<SqliteFile> hold(const std::string &path, std::string &error);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    const std::string &path() const { return path_; }
    // Notes the write-ahead log SQLite keeps beside the file, once it is open; false when absent.
    bool watchLog();
    // The file and its log are still the ones opened at start, at their paths.
    bool inPlace() const;

private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
    };
    SqliteFile(std::string path, int fd, Identity file) : path_(std::move(path)), fd_(fd), file_(file) {}

    std::string path_;
    int fd_;
    Identity file_, log_;
};

} // namespace glintara::service
