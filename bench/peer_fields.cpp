// Writes the comparison's starting fields (peer_fields.h) as <folder>/<name>.rle for bgolly.

#include "bench/peer_fields.h"

#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vivarix_peer_fields <folder>\n";
        return 2;
    }
    for (const peer::Field& f : peer::Fields) {
        const std::string path = std::string(argv[1]) + "/" + f.name + ".rle";
        std::ofstream out(path);
        peer::WriteRle(f.make(), out);
        if (!out) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
