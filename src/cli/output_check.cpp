// SPDX-License-Identifier: MIT
#include "output_check.h"

#include "board_commands.h"
#include "cli_app.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace pelmora::cli {
namespace {

int outputLost(std::ostream& err, int error, int status)
{
    err << kMessagePrefix << "cannot write the output"
        << (error != 0 ? ": " + std::string(std::strerror(error)) : std::string()) << '\n';
    return status == kExitOk ? kExitFailed : status;
}

} // namespace

CheckedOutput::CheckedOutput(std::ostream& out) : m_next(*out.rdbuf()), m_stream(this) {}

CheckedOutput::int_type CheckedOutput::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    errno = 0;
    return kept(!traits_type::eq_int_type(m_next.sputc(traits_type::to_char_type(c)), traits_type::eof()))
               ? c
               : traits_type::eof();
}

std::streamsize CheckedOutput::xsputn(const char* text, std::streamsize count)
{
    errno = 0;
    const std::streamsize written = m_next.sputn(text, count);
    (void)kept(written == count); // the stream fails by the count
    return written;
}

int CheckedOutput::sync()
{
    errno = 0;
    return kept(m_next.pubsync() == 0) ? 0 : -1;
}

bool CheckedOutput::kept(bool ok)
{
    if (!ok && !m_failed) {
        m_failed = true;
        m_error = errno; // set by the failed write, if it gave a reason
    }
    return ok;
}

int CheckedOutput::check(std::ostream& err, int status)
{
    (void)m_stream.flush(); // a failure is kept
    if (!m_failed)
        return status;
    return outputLost(err, m_error, status);
}

int closeStandardOutput(std::ostream& err, int status)
{
    errno = 0;
    // Everything got through: a descriptor closed from the start (>&-) lost nothing.
    if (std::fclose(stdout) == 0 || errno == EBADF)
        return status;
    return outputLost(err, errno, status);
}

} // namespace pelmora::cli
