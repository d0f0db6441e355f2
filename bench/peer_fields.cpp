// Writes the comparison's starting fields (peer_fields.h) as <folder>/<name>.rle for bgolly and
// prints "<name> <live cells>" for each, which the script checks against what bgolly reads.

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
        const reference::Field field = f.make();
        std::ofstream out(path);
        peer::WriteRle(field, out);
        if (!out) {
            std::cerr << "cannot write " << path << "\n";
            return 1;
        }
        std::cout << f.name << " " << reference::Population(field) << "\n";
    }
    return 0;
}
