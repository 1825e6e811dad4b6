// Writes the game's icon as a PNG: make-icon FILE [SIZE]. The build runs it for the install.

#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/app/host/AppIcon.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: make-icon FILE [SIZE]\n";
        return 2;
    }
    const int size = argc > 2 ? std::atoi(argv[2]) : 256;
    if (const iron::Checked<void> written = iron::writePng(iron::makeAppIcon(size), argv[1]); !written) {
        std::cerr << "make-icon: " << written.error() << '\n';
        return 1;
    }
    return 0;
}
