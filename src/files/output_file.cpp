// SPDX-License-Identifier: MIT
#include "files/output_file.h"

#include "files/file_words.h"

#include <array>
#include <cerrno>
#include <streambuf>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelmora::files {

// Buffered writes to a descriptor it owns; a failed write sets the stream's
// badbit and keeps the system's reason.
class OutputFile::Buffer final : public std::streambuf {
public:
    explicit Buffer(int fd) : m_fd(fd) { setp(m_data.data(), m_data.data() + m_data.size()); }
    ~Buffer() override
    {
        (void)drain(); // a failure here has no one left to tell
        ::close(m_fd);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    [[nodiscard]] int failedErrno() const { return m_errno; }

protected:
    // Called when the buffer is full. drain() leaves it empty, so there is room for ch, which the
    // stream has not stored yet; without the pbump the next character would overwrite it.
    int_type overflow(int_type ch) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const char* from = pbase();
        // A write may take only part of the data: of 4096 bytes with 1000 taken, the next call
        // offers the remaining 3096.
        while (from < pptr()) {
            const ssize_t n = ::write(m_fd, from, static_cast<std::size_t>(pptr() - from));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A write of 0 sets no errno and would keep the loop going for ever, so it counts
                // as EIO.
                m_errno = n == 0 ? EIO : errno;
                setp(m_data.data(), m_data.data() + m_data.size()); // what failed is not tried again
                return false;
            }
            from += n;
        }
        setp(m_data.data(), m_data.data() + m_data.size());
        return true;
    }

    int m_fd;
    int m_errno = 0;
    std::array<char, 4096> m_data{};
};

namespace {

struct Descriptor {
    int fd = -1;
    std::string problem;
};

Descriptor openRegular(const std::filesystem::path& path, Existing existing)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return {-1, notRegularText(info.st_mode)};
    const int append = existing == Existing::Append ? O_APPEND : 0;
    // A new file is created exclusively; one planted since it was looked at is opened as existing.
    // Read access too, to look at how the file ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | append, 0666);
    if (fd < 0 && errno == EEXIST)
        fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | append);
    if (fd < 0)
        return {-1, errno == ELOOP ? notRegularText(S_IFLNK) : reasonText(errno)};
    // Emptying waits until fstat has shown a regular file, which is why neither open above passes
    // O_TRUNC.
    std::string problem;
    if (::fstat(fd, &info) != 0)
        problem = reasonText(errno);
    else if (!S_ISREG(info.st_mode)) // swapped in since it was looked at
        problem = notRegularText(info.st_mode);
    else if (existing == Existing::Replace && ::ftruncate(fd, 0) != 0)
        problem = reasonText(errno);
    if (problem.empty())
        return {fd, {}};
    ::close(fd);
    return {-1, std::move(problem)};
}

// Looks at the last byte: for "a\nbc" that is offset 3, 'c', so the answer is true. An empty file,
// or one whose end cannot be read, gives false. pread leaves the descriptor's position alone.
bool lastLineCutShort(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size == 0)
        return false;
    char last = '\n';
    return ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n';
}

} // namespace

Result<std::unique_ptr<OutputFile>> OutputFile::open(const std::filesystem::path& path, Existing existing)
{
    const Descriptor opened = openRegular(path, existing);
    if (opened.fd < 0)
        return {std::nullopt, opened.problem};
    // Measured after openRegular, so a file taken with Replace is already empty and gives false
    // for both.
    struct stat info {};
    const bool hadContent = ::fstat(opened.fd, &info) == 0 && info.st_size > 0;
    const bool midLine = lastLineCutShort(opened.fd);
    // The constructor is private, so std::make_unique cannot reach it. Buffer owns the descriptor
    // from here on.
    return {
        std::unique_ptr<OutputFile>(new OutputFile(std::make_unique<Buffer>(opened.fd), hadContent, midLine)),
        {}};
}

// The base is initialised first, so buffer.get() is read before buffer is moved from.
OutputFile::OutputFile(std::unique_ptr<Buffer> buffer, bool hadContent, bool endsMidLine)
    : std::ostream(buffer.get()), m_buffer(std::move(buffer)), m_hadContent(hadContent),
      m_endsMidLine(endsMidLine)
{
}

OutputFile::~OutputFile()
{
    // m_buffer is destroyed before the std::ostream base, so the stream lets go of it first. The
    // buffer then drains and closes the file, too late for a failure to be seen; a caller who
    // needs to know must flush earlier.
    rdbuf(nullptr);
}

std::string OutputFile::failure() const
{
    return m_buffer->failedErrno() != 0 ? reasonText(m_buffer->failedErrno()) : std::string();
}

} // namespace pelmora::files
