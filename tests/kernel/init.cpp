// The first process of the test machine that tests/kernel/run.sh boots,
// built static, alone in its initramfs with the kernel's modules for 9p:
// loads them (in the order /modules/order lists them), mounts the
// architecture's tree (9p tag "tree") as the root to be and the project's
// folder (tag "project") at the path named by the kernel's project=, and
// runs, chrooted in the tree, the command after the kernel command line's
// "--". Then it powers the machine off, whatever the command did: the
// command itself says how it went, on the console.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/reboot.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Say(const char* what, const std::string& detail) {
    std::fprintf(stderr, "init: %s %s: %s\n", what, detail.c_str(), std::strerror(errno));
}

void LoadModules() {
    FILE* order = std::fopen("/modules/order", "r");
    if (order == nullptr) return Say("cannot read", "/modules/order");
    char name[256];
    while (std::fscanf(order, "%255s", name) == 1) {
        const std::string path = std::string("/modules/") + name;
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || syscall(SYS_finit_module, fd, "", 0) != 0) Say("cannot load", path);
        if (fd >= 0) close(fd);
    }
    std::fclose(order);
}

bool Mount(const char* source, const std::string& target, const char* type, unsigned long flags,
           const char* options) {
    if (mount(source, target.c_str(), type, flags, options) == 0) return true;
    Say("cannot mount", target);
    return false;
}

// A fresh /dev has no folders for the file systems mounted in it, nor the
// links to a process's own descriptors that udev would make (bash's <(...)
// opens /dev/fd/N).
bool MakeFolders(const std::string& dev) {
    for (const char* folder : {"/pts", "/shm"})
        if (mkdir((dev + folder).c_str(), 0755) != 0 && errno != EEXIST) {
            Say("cannot make", dev + folder);
            return false;
        }
    const char* links[][2] = {{"/proc/self/fd", "/fd"},
                              {"/proc/self/fd/0", "/stdin"},
                              {"/proc/self/fd/1", "/stdout"},
                              {"/proc/self/fd/2", "/stderr"}};
    for (const auto& link : links)
        if (symlink(link[0], (dev + link[1]).c_str()) != 0 && errno != EEXIST) {
            Say("cannot make", dev + link[1]);
            return false;
        }
    return true;
}

// A folder and those above it, where they are missing.
void MakePath(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) return;
    }
}

// The tree's own folders for the kernel's file systems, and a /tmp of its own
// in memory: the tests write there, never into the tree. The project comes
// last, so that one kept under /tmp lies over the guest's own /tmp.
bool MountTree(const char* project) {
    const std::string root = "/tree";
    mkdir(root.c_str(), 0755);
    const char* nine = "trans=virtio,version=9p2000.L,msize=524288,cache=loose";
    if (!(Mount("tree", root, "9p", MS_RDONLY, nine) && Mount("proc", root + "/proc", "proc", 0, nullptr) &&
          Mount("sys", root + "/sys", "sysfs", 0, nullptr) && Mount("dev", root + "/dev", "devtmpfs", 0, nullptr) &&
          MakeFolders(root + "/dev") && Mount("pts", root + "/dev/pts", "devpts", 0, nullptr) &&
          Mount("shm", root + "/dev/shm", "tmpfs", 0, nullptr) && Mount("tmp", root + "/tmp", "tmpfs", 0, nullptr) &&
          Mount("run", root + "/run", "tmpfs", 0, nullptr)))
        return false;
    MakePath(root + project);
    return Mount("project", root + project, "9p", 0, "trans=virtio,version=9p2000.L,msize=524288");
}

}  // namespace

int main(int argc, char** argv) {
    const char* project = std::getenv("project");
    if (argc < 2 || project == nullptr) {
        std::fputs("init: the kernel's command line names no project= and no command after --\n", stderr);
    } else {
        LoadModules();
        if (MountTree(project)) {
            const pid_t child = fork();
            if (child == 0) {
                if (chroot("/tree") != 0 || chdir("/") != 0) Say("cannot enter", "/tree");
                char* environment[] = {const_cast<char*>("PATH=/usr/sbin:/usr/bin:/sbin:/bin"),
                                       const_cast<char*>("HOME=/root"), nullptr};
                execve(argv[1], argv + 1, environment);
                Say("cannot run", argv[1]);
                _exit(127);
            }
            int status = 0;
            while (child > 0 && waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    sync();
    reboot(RB_POWER_OFF);
    return 0;
}
