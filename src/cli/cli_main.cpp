// SPDX-License-Identifier: MIT
#include "base/clock.h"
#include "cli_app.h"
#include "output_check.h"

#include <iostream>

int main(int argc, char** argv)
{
    pelmora::SteadyClock clock;
    const int status = pelmora::cli::runCli(argc, argv, std::cout, std::cerr, clock);
    // runCli has checked what it wrote; a run that failed has said enough.
    return status == pelmora::cli::kExitOk ? pelmora::cli::closeStandardOutput(std::cerr, status) : status;
}
