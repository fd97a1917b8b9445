// SPDX-License-Identifier: MIT
#pragma once

#include "base/result.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace pelmora::files {

// How an output file that exists already is taken.
enum class Existing {
    Append,  // written after what it holds
    Replace, // emptied first
};

// A log file we write line by line. Only a regular file is written (or a new
// one, created exclusively); a symbolic link, a FIFO, a device or a directory
// is refused by its kind, and opening never blocks.
class OutputFile final : public std::ostream {
public:
    // The file, or why it was refused: a phrase that follows a colon.
    [[nodiscard]] static Result<std::unique_ptr<OutputFile>> open(const std::filesystem::path& path,
                                                                  Existing existing);

    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // True when the file held something before this program opened it.
    [[nodiscard]] bool hadContent() const { return m_hadContent; }
    // True when what it held ends in the middle of a line (a full disk, a
    // stopped machine): the next line must start on a line of its own.
    [[nodiscard]] bool endsMidLine() const { return m_endsMidLine; }
    // The system's reason for the last failed write, or empty.
    [[nodiscard]] std::string failure() const;

private:
    class Buffer;
    OutputFile(std::unique_ptr<Buffer> buffer, bool hadContent, bool endsMidLine);

    std::unique_ptr<Buffer> m_buffer;
    bool m_hadContent;
    bool m_endsMidLine;
};

} // namespace pelmora::files
