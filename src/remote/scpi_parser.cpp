// SPDX-License-Identifier: MIT
#include "scpi_parser.h"

#include "scpi_text.h"

#include <algorithm>
#include <cctype>

namespace pelmora::remote {

namespace {

// Splits a program message into units, each with its header nodes, parameters and any syntax
// fault. The message is cut at semicolons first, then each piece at its first blank into header
// and parameters. A fault is stored in its unit and parsing goes on, so the other units stay
// usable; only an unclosed string spoils the whole message. matchesMnemonic stands apart and
// compares one written node with one pattern node.
bool blank(char c)
{
    return c == ' ' || c == '\t';
}

bool mnemonicChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a plain char
    // above 0x7F can have.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

ScpiFault syntax(std::string detail)
{
    return {ScpiError::Syntax, std::move(detail)};
}

ProgramUnit faulty(std::string detail)
{
    ProgramUnit unit;
    unit.fault = syntax(std::move(detail));
    return unit;
}

// The header's mnemonics into unit.nodes.
void parseHeader(std::string_view header, ProgramUnit& unit)
{
    unit.header = std::string(header);
    // The question mark goes before the header is split, so "*ESE?" gives the node "*ESE" with
    // query set, and no node ever contains the mark.
    if (header.ends_with('?')) {
        unit.query = true;
        header.remove_suffix(1);
    }
    if (header.starts_with('*')) {
        unit.common = true;
        const std::string_view name = header.substr(1);
        if (name.empty() || !std::all_of(name.begin(), name.end(), mnemonicChar))
            unit.fault = {ScpiError::Syntax, unit.header};
        else
            unit.nodes.push_back("*" + std::string(name));
        return;
    }
    unit.absolute = header.starts_with(':');
    if (unit.absolute)
        header.remove_prefix(1);
    // The split result can be ignored: a part with a quote in it fails the character test below.
    // An empty header still yields one empty part, so a lone "?" or ":" is a fault.
    std::vector<std::string_view> parts;
    (void)splitOutsideQuotes(header, ':', parts);
    for (const std::string_view part : parts) {
        if (part.empty() || !std::all_of(part.begin(), part.end(), mnemonicChar) ||
            std::isalpha(static_cast<unsigned char>(part.front())) == 0) {
            unit.fault = {ScpiError::Syntax, unit.header};
            // Nodes taken before the bad one are dropped, so "RX::FIELD" does not leave "RX"
            // behind as if it were a whole header.
            unit.nodes.clear();
            return;
        }
        unit.nodes.emplace_back(part);
    }
}

} // namespace

bool matchesMnemonic(std::string_view written, std::string_view pattern)
{
    // The short form is the pattern's capitals and digits: "FREQuency" gives "FREQ". Both "freq"
    // and "frequency" match, but "FREQU" does not, as nothing in between is accepted.
    std::string shortForm;
    for (const char c : pattern)
        if (std::isupper(static_cast<unsigned char>(c)) != 0 ||
            std::isdigit(static_cast<unsigned char>(c)) != 0)
            shortForm += c;
    return equalsNoCase(written, pattern) || equalsNoCase(written, shortForm);
}

std::vector<ProgramUnit> parseProgramMessage(std::string_view message)
{
    std::vector<ProgramUnit> units;
    std::vector<std::string_view> texts;
    // With a quote left open the cuts cannot be relied on, so one faulty unit replaces the whole
    // message.
    if (!splitOutsideQuotes(message, ';', texts)) {
        units.push_back(faulty("a string is not closed"));
        return units;
    }
    for (std::string_view text : texts) {
        text = trimmed(text);
        if (text.empty()) {
            // A blank message yields no units, while a trailing semicolon, as in "*CLS;", yields a
            // faulty one.
            if (texts.size() > 1)
                units.push_back(faulty("empty command between semicolons"));
            continue;
        }
        // The reference stays valid because units does not grow again until the next pass.
        ProgramUnit& unit = units.emplace_back();
        std::size_t end = 0;
        while (end < text.size() && !blank(text[end]))
            ++end;
        parseHeader(text.substr(0, end), unit);
        const std::string_view rest = trimmed(text.substr(end));
        if (rest.empty())
            continue;
        // The result of this split can be ignored too: the message was found balanced, and a
        // header whose blank falls inside a string is already faulty.
        std::vector<std::string_view> parameters;
        (void)splitOutsideQuotes(rest, ',', parameters);
        for (const std::string_view parameter : parameters) {
            const std::string_view value = trimmed(parameter);
            // The first fault is kept, so an empty parameter, as in "1,,2", does not hide a header
            // error.
            if (value.empty() && unit.fault.error == ScpiError::None)
                unit.fault = syntax("empty parameter");
            unit.parameters.emplace_back(value);
        }
    }
    return units;
}

} // namespace pelmora::remote
