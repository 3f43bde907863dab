// Writes the directory executable_dir() gives, in UTF-8, to the file named by the only argument.
#include <fstream>
#include <string>

#include "files/executable_dir.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::u8string dir = tarilon::executable_dir().u8string();
    std::ofstream out(argv[1], std::ios::binary);
    out << std::string(dir.begin(), dir.end());
    return out ? 0 : 1;
}
