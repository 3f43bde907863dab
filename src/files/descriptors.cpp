#include "files/descriptors.h"

#include <vector>

#if !defined(_WIN32)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tarilon {

bool descriptors_available(int count) {
#if defined(_WIN32)
    (void)count;
    return true;
#else
    std::vector<int> opened;
    for (int i = 0; i < count; ++i) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            break;
        }
        opened.push_back(fd);
    }
    for (const int fd : opened) {
        ::close(fd);
    }
    return static_cast<int>(opened.size()) == count;
#endif
}

}  // namespace tarilon
