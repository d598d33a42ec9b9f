#include "erlangb.h"

#include "tavik/extended.h"

#include <iostream>

int main(int argc, char** argv) {
    tavik::InitFloatingPoint();
    return RunErlangB(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
