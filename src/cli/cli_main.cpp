// SPDX-License-Identifier: MIT
#include "cli_app.h"
#include "hid/clock.h"

#include <iostream>

int main(int argc, char** argv)
{
    pelmora::SteadyClock clock;
    return pelmora::cli::runCli(argc, argv, std::cout, std::cerr, clock);
}
