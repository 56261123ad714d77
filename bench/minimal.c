/* The least a program can do for physmem's job, and the baseline it is
 * measured against: ask for the total, format it, write "zof", exit. */
#include <fcntl.h>
#include <unistd.h>

int main(void) {
    unsigned long long total =
        (unsigned long long)sysconf(_SC_PHYS_PAGES) * (unsigned long long)sysconf(_SC_PAGESIZE);
    unsigned long field = total < 2147483647ull ? (unsigned long)total : 2147483647ul;
    char text[12];
    int at = sizeof text;
    do {
        text[--at] = (char)('0' + field % 10);
        field /= 10;
    } while (field != 0);
    text[--at] = ' ';
    int fd = open("zof", O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) return 1;
    if (write(fd, text + at, sizeof text - (unsigned)at) < 0) return 1;
    return close(fd) != 0;
}
