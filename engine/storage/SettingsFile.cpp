/*
 * Reads a file whole into memory and replaces one through a temporary file in the same folder.
 * replaceFileSafely() runs its steps in a fixed order: create, set the mode, write, flush, close,
 * rename, flush the folder. A failed step before or at the rename stops the ones after it, so the
 * old file keeps its name and content. Errors travel through errno, which is therefore copied
 * before a clean-up call can change it.
 */
#include "engine/storage/SettingsFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace tw {

namespace {

constexpr int kNameAttempts = 16;

// write() may take fewer bytes than asked: of 10000 it may take 4096, and the next call then
// starts at 4096 with 5904 left. Empty data succeeds without a call.
bool writeAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            // A return of 0 sets no errno, and a leftover 0 there would make replaceFileSafely()
            // report success.
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "FILE.tmp-" and 16 random hex digits.
std::string temporaryName(const std::filesystem::path& file) {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof(bits), 0) != static_cast<ssize_t>(sizeof(bits))) {
        // Without random bytes, the process id fills the upper half and a counter the lower:
        // process 1000 starts with ".tmp-000003e800000001".
        static std::uint64_t counter = 0;
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter;
    }
    char suffix[24];
    std::snprintf(suffix, sizeof(suffix), ".tmp-%016llx", static_cast<unsigned long long>(bits));
    return file.string() + suffix;
}

// Creates a new temporary file beside `file`; -1 with errno on failure.
int createTemporary(const std::filesystem::path& file, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(file);
        const int fd =
            ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another try; other errors go straight to the caller.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Flushes the folder entry of a rename; a folder that cannot be opened is not an error.
void syncFolder(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SettingsFileRead SettingsFileRead::from(const std::filesystem::path& file) {
    SettingsFileRead result;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        result.status = errno == ENOENT ? Status::Absent : Status::Failed;
        result.error = errno;
        return result;
    }
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = Status::Failed;
            result.error = errno;
            // A failed read must not hand on the first part of a file as if it were the whole.
            result.bytes.clear();
            break;
        }
        if (n == 0) {
            // An empty file ends here too, as Read with no bytes, not as Absent.
            result.status = Status::Read;
            break;
        }
        result.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return result;
}

int replaceFileSafely(const std::filesystem::path& file, const std::string& bytes) {
    std::string temp;
    const int fd = createTemporary(file, temp);
    if (fd < 0) return errno;
    // The mode asked at creation may have lost bits to the umask, never gained any.
    bool ok = ::fchmod(fd, 0600) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    // close() runs even after a failure, to free the descriptor, but its error counts only when no
    // earlier step failed.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return error;
    }
    syncFolder(file);
    return 0;
}

}  // namespace tw
