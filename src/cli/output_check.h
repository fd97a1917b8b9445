// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <streambuf>

namespace pelmora::cli {

// Output that did not reach its destination (a full disk, a closed pipe) is
// a failure like any other: the command's work is lost to whoever runs it.

// The tool's output, passed on unbuffered to the caller's stream, with the
// system's reason (errno) of the first write that failed there kept: a
// stream that failed has forgotten why by the time anyone asks.
class CheckedOutput final : private std::streambuf {
public:
    explicit CheckedOutput(std::ostream& out);

    [[nodiscard]] std::ostream& stream() { return m_stream; }
    // Flushes. When anything written did not get through, says so on err
    // ("cannot write the output: REASON") and returns kExitFailed in place
    // of a status that said done.
    [[nodiscard]] int check(std::ostream& err, int status);

private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;
    // Keeps the reason of the first failure; passes ok on.
    bool kept(bool ok);

    std::streambuf& m_next;
    std::ostream m_stream;
    bool m_failed = false;
    int m_error = 0;
};

// Closes standard output, the last thing the program does after a run whose
// output was checked: what is left is the close itself. A standard output
// that was closed from the start loses nothing when nothing was written to it.
[[nodiscard]] int closeStandardOutput(std::ostream& err, int status);

} // namespace pelmora::cli
