// SPDX-License-Identifier: MIT
#include "owner_line.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include <unistd.h>

namespace pelmora {

namespace {

// Writes and reads the one-line text that names a holder, and words it for people. formatOwnerLine
// and parseOwnerLine share this test, so a character the first leaves in a word is one the second
// accepts, and the blank stays free to separate words. Bytes from 0x80 up fail whether char is
// signed (they are negative) or unsigned (they exceed 0x7F).
bool wordCharacter(char c)
{
    return c > ' ' && c < 0x7F;
}

std::string word(std::string text)
{
    std::ranges::replace_if(
        text, [](char c) { return !wordCharacter(c); }, '_');
    return text;
}

// Splits at each single blank and keeps empty words: "a  b" gives "a", "" and "b". parseOwnerLine
// counts on this to refuse doubled, leading and trailing blanks.
std::vector<std::string_view> wordsOf(std::string_view line)
{
    std::vector<std::string_view> words;
    // The <= lets a trailing blank yield a last empty word, and an empty line yield one.
    for (std::size_t at = 0; at <= line.size();) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

} // namespace

OwnerLine thisProcess(std::string program)
{
    return {std::move(program), static_cast<long>(::getpid()), {}};
}

std::string formatOwnerLine(const OwnerLine& owner)
{
    std::string line = word(owner.program) + ' ' + std::to_string(owner.pid);
    if (!owner.remote.empty())
        line += ' ' + word(owner.remote);
    return line + '\n';
}

std::optional<OwnerLine> parseOwnerLine(std::string_view text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos)
        return std::nullopt; // a line still being written
    const std::vector<std::string_view> words = wordsOf(text.substr(0, end));
    if (words.size() < 2 || words.size() > 3)
        return std::nullopt;
    // An empty program name also ends here: it is formatted as nothing before the first blank.
    for (const std::string_view w : words)
        if (w.empty() || !std::ranges::all_of(w, wordCharacter))
            return std::nullopt;
    OwnerLine owner{std::string(words[0]), 0, words.size() == 3 ? std::string(words[2]) : std::string()};
    const std::string_view pid = words[1];
    const auto [last, error] = std::from_chars(pid.data(), pid.data() + pid.size(), owner.pid);
    // from_chars stops at the first character that is no digit, so "42x" gives no error but leaves
    // last short of the end. A number too large for long does set error.
    if (error != std::errc() || last != pid.data() + pid.size() || owner.pid <= 0)
        return std::nullopt;
    return owner;
}

std::string ownerName(const OwnerLine& owner)
{
    return owner.program + " (PID " + std::to_string(owner.pid) + ")";
}

std::string inUseText(const std::optional<OwnerLine>& owner)
{
    if (!owner)
        return "in use by another program";
    const std::string holder = "in use by " + ownerName(*owner);
    if (owner->remote.empty())
        return holder + "; start it with --remote to share the kit, or close it";
    return holder + "; reach it through its remote-control port: pelmora-cli --connect " + owner->remote +
           " COMMAND";
}

} // namespace pelmora
