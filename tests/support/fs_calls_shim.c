/* Stands in for a few file system calls, so that tests can show what the files layer does on
 * mounts this machine does not have, and in which order it flushes. Linked into a test program,
 * or preloaded into the real one with LD_PRELOAD. It does nothing of its own unless asked:
 *   BOARDMIME_TEST_NO_EXCLUSIVE_MOVE=1  renameat2 with RENAME_NOREPLACE fails with ENOSYS and
 *                                       link with EPERM, as on many FUSE, SMB and cloud mounts
 *   BOARDMIME_TEST_FAIL_RENAME=1        rename fails with EIO
 *   BOARDMIME_TEST_KILL_AT_RENAME=1     rename kills the process instead, as a crash there would
 *   BOARDMIME_TEST_CALL_LOG=file        appends a line for each fsync, rename, renameat2 and link:
 *                                       the call, then the absolute path or paths it was given */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void* next(const char* name)
{
    void* function = dlsym(RTLD_NEXT, name);
    if (!function)
        abort();
    return function;
}

static int asked(const char* variable)
{
    const char* value = getenv(variable);
    return value && *value && strcmp(value, "0") != 0;
}

/* The absolute form of a path relative to the directory open as `dir` (or the current one). */
static void absolute(int dir, const char* path, char* out, size_t size)
{
    char base[PATH_MAX] = "";
    if (path[0] == '/') {
        snprintf(out, size, "%s", path);
        return;
    }
    if (dir == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            base[0] = 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dir);
        const ssize_t n = readlink(link, base, sizeof base - 1);
        base[n > 0 ? n : 0] = 0;
    }
    snprintf(out, size, "%s/%s", base, path);
}

static void log_call(const char* call, const char* first, const char* second)
{
    const char* log = getenv("BOARDMIME_TEST_CALL_LOG");
    if (!log || !*log)
        return;
    const int saved = errno;
    FILE* file = fopen(log, "a");
    if (file) {
        fprintf(file, second ? "%s %s %s\n" : "%s %s\n", call, first, second);
        fclose(file);
    }
    errno = saved;
}

int fsync(int fd)
{
    static int (*real)(int);
    if (!real)
        real = (int (*)(int))next("fsync");
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    log_call("fsync", path, NULL);
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))next("rename");
    char a[PATH_MAX], b[PATH_MAX];
    absolute(AT_FDCWD, from, a, sizeof a);
    absolute(AT_FDCWD, to, b, sizeof b);
    log_call("rename", a, b);
    if (asked("BOARDMIME_TEST_KILL_AT_RENAME"))
        raise(SIGKILL);
    if (asked("BOARDMIME_TEST_FAIL_RENAME")) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

int renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned int flags)
{
    static int (*real)(int, const char*, int, const char*, unsigned int);
    if (!real)
        real = (int (*)(int, const char*, int, const char*, unsigned int))next("renameat2");
    char a[PATH_MAX], b[PATH_MAX];
    absolute(from_dir, from, a, sizeof a);
    absolute(to_dir, to, b, sizeof b);
    log_call("renameat2", a, b);
    if ((flags & RENAME_NOREPLACE) && asked("BOARDMIME_TEST_NO_EXCLUSIVE_MOVE")) {
        errno = ENOSYS;
        return -1;
    }
    return real(from_dir, from, to_dir, to, flags);
}

int link(const char* from, const char* to)
{
    static int (*real)(const char*, const char*);
    if (!real)
        real = (int (*)(const char*, const char*))next("link");
    char a[PATH_MAX], b[PATH_MAX];
    absolute(AT_FDCWD, from, a, sizeof a);
    absolute(AT_FDCWD, to, b, sizeof b);
    log_call("link", a, b);
    if (asked("BOARDMIME_TEST_NO_EXCLUSIVE_MOVE")) {
        errno = EPERM;
        return -1;
    }
    return real(from, to);
}
