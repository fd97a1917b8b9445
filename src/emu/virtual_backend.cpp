// SPDX-License-Identifier: MIT
#include "emu/virtual_backend.h"

#include "emu/board_port.h"
#include "emu/state_directory.h"

#include <charconv>

namespace pelmora::emu {

namespace {

// interfaceInfo builds paths with this prefix and positionOf takes them apart again, so both must
// use the same one.
constexpr std::string_view kPathPrefix = "sim:";

// A keyboard: another vendor's HID device that discovery must pass over.
const HidInterfaceInfo kOtherDevice{{}, 0x046D, 0xC31C, 0x6400, 9, 2};

// A handle belongs to the plug-in it was opened in: once its device is
// unplugged it fails for good, as a file handle on a removed node does.
class VirtualDevice final : public HidDevice {
public:
    // The plug-in number is read through m_port, since the parameter has been moved from by then;
    // this relies on m_port being declared before m_plugIn. The backend's open constructs the
    // device under the boards' lock, so the number belongs to the plug-in that was just opened.
    VirtualDevice(std::shared_ptr<BoardPort> port, std::shared_ptr<std::recursive_mutex> boards)
        : m_port(std::move(port)), m_boards(std::move(boards)), m_plugIn(m_port->plugIn())
    {
    }

    bool write(std::span<const std::uint8_t> data) override
    {
        const std::lock_guard lock(*m_boards);
        // The port gets the handle's own plug-in number with each transfer, so it can tell an old
        // handle from one opened after replugging. The result is kept for lastError, and zero
        // means success.
        m_lastError = m_port->write(data, m_plugIn);
        return m_lastError == 0;
    }
    HidReadResult read(std::span<std::uint8_t> buf, int timeoutMs) override
    {
        const std::lock_guard lock(*m_boards);
        return m_port->read(buf, timeoutMs, m_plugIn);
    }
    bool setInputQueueLength(int reports) override
    {
        // The queue is the port's, not the handle's, so a new length applies to all handles on
        // this board.
        const std::lock_guard lock(*m_boards);
        return m_port->setQueueLength(reports);
    }
    std::optional<int> inputQueueLength() const override
    {
        const std::lock_guard lock(*m_boards);
        return m_port->queueLength();
    }
    std::optional<HidAttributes> attributes() const override
    {
        const auto& info = m_port->info();
        return HidAttributes{info.vendorId, info.productId, info.version};
    }
    HidCapabilities capabilities() const override
    {
        const auto& info = m_port->info();
        return {info.inputReportLength, info.outputReportLength};
    }
    int lastError() const override { return m_lastError; }

private:
    std::shared_ptr<BoardPort> m_port;
    std::shared_ptr<std::recursive_mutex> m_boards; // the backend's: one thread at a time in the boards
    std::size_t m_plugIn;
    int m_lastError = 0;
};

// Starts from the foreign keyboard and replaces the whole record for our own boards, so only kind
// Other keeps the keyboard's ids and report lengths. Unknown boards count as ours here. The path
// is filled in last because both records leave it empty.
HidInterfaceInfo interfaceInfo(BoardKind kind, std::size_t position, std::uint16_t vendorId)
{
    HidInterfaceInfo info = kOtherDevice;
    if (kind != BoardKind::Other)
        info = {{}, vendorId, wire::kControllerProductId, 0x0001, wire::kReportSize, wire::kReportSize};
    // The number is the place in the configured list, with foreign devices counted, so it is also
    // the index into m_ports.
    info.path = std::string(kPathPrefix) + std::to_string(position);
    return info;
}

// Position and kind are both in the name, so a board that changes its kind or place in the list
// looks for a different file and does not load another board's state.
std::string stateFileName(BoardKind kind, std::size_t position)
{
    return "board-" + std::to_string(position) + "-" + std::string(boardKindName(kind)) + ".json";
}

} // namespace

// Checks the faults first, then opens the state directory, then builds one port per configured
// board. A bad configuration is therefore refused before the directory is touched.
Result<std::unique_ptr<VirtualBackend>> VirtualBackend::create(const VirtualBackendConfig& config,
                                                               Clock& clock)
{
    // Positions count from zero: with two boards a fault may name 0 or 1, and 2 is refused. With
    // an empty list any fault is refused.
    for (const auto& fault : config.faults)
        if (fault.board >= config.boards.size())
            return {std::nullopt, "a fault names board " + std::to_string(fault.board) + " but only " +
                                      std::to_string(config.boards.size()) + " are simulated"};

    std::shared_ptr<StateDirectory> stateDirectory;
    // Without a directory the pointer stays null, and the methods below take that as "memory
    // only".
    if (config.stateDirectory) {
        auto opened = StateDirectory::open(*config.stateDirectory, config.owner);
        if (!opened.value)
            return {std::nullopt, opened.error};
        stateDirectory = std::move(*opened.value);
    }

    std::vector<std::shared_ptr<BoardPort>> ports;
    for (std::size_t position = 0; position < config.boards.size(); ++position) {
        const BoardKind kind = config.boards[position];
        BoardPort::Setup setup{interfaceInfo(kind, position, config.vendorId),
                               std::nullopt,
                               {},
                               stateDirectory,
                               stateFileName(kind, position)};
        // One board may have several faults; they keep their order from the configuration.
        for (const auto& fault : config.faults)
            if (fault.board == position)
                setup.faults.push_back(fault.fault);
        // A foreign device gets a port without firmware, because VirtualBoard asserts that it is
        // never built for kind Other.
        if (kind != BoardKind::Other) {
            std::optional<BoardState> saved;
            if (stateDirectory)
                saved = stateDirectory->load(setup.stateFile);
            // A board without a loaded state starts from the factory one. The setup is moved into
            // the port below, so its file name has to be used before that.
            setup.firmware.emplace(kind, position, saved.value_or(VirtualBoard::factoryState(kind)));
        }
        ports.push_back(std::make_shared<BoardPort>(clock, std::move(setup)));
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return {std::unique_ptr<VirtualBackend>(new VirtualBackend(std::move(ports), std::move(stateDirectory))),
            {}};
}

VirtualBackend::VirtualBackend(std::vector<std::shared_ptr<BoardPort>> ports,
                               std::shared_ptr<StateDirectory> stateDirectory)
    : m_ports(std::move(ports)), m_stateDirectory(std::move(stateDirectory))
{
    // An empty lock root is what makes lockName return an empty name for boards in memory.
    if (!m_stateDirectory)
        return;
    std::error_code error; // only when the working directory is gone: then the path as given
    // Fixed once at construction, so a later change of the working directory does not alter the
    // lock names.
    m_lockRoot = std::filesystem::absolute(m_stateDirectory->path(), error);
    if (error)
        m_lockRoot = m_stateDirectory->path();
}

VirtualBackend::~VirtualBackend() = default;

std::vector<HidInterfaceInfo> VirtualBackend::enumerate()
{
    const std::lock_guard lock(*m_boards);
    std::vector<HidInterfaceInfo> infos;
    for (const auto& port : m_ports)
        if (port->listed())
            infos.push_back(port->info());
    return infos;
}

// Each call overwrites m_openError, so openError() tells about the latest open and is zero after a
// success. An unknown path counts as a missing device; for a known one the port decides.
std::unique_ptr<HidDevice> VirtualBackend::open(const std::string& path)
{
    const std::lock_guard lock(*m_boards);
    const std::optional<std::size_t> index = positionOf(path);
    m_openError = index ? m_ports[*index]->openError() : kHidErrorNoDevice;
    if (m_openError != 0)
        return nullptr;
    // The device shares ownership of the port and the mutex, so both stay alive if the backend is
    // destroyed before the handle.
    return std::make_unique<VirtualDevice>(m_ports[*index], m_boards);
}

std::string VirtualBackend::lockName(const std::string& path) const
{
    return m_lockRoot.empty() ? std::string() : (m_lockRoot / path).string();
}

// Accepts the prefix followed by a decimal number and nothing else. With two boards "sim:1" gives
// 1, while "sim:2" is out of range.
std::optional<std::size_t> VirtualBackend::positionOf(const std::string& path) const
{
    if (!path.starts_with(kPathPrefix))
        return std::nullopt;
    const std::string_view number = std::string_view(path).substr(kPathPrefix.size());
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), index);
    // The three tests catch different input: "sim:" or "sim:-1" has no unsigned number to parse
    // and a huge one overflows, "sim:1x" stops before the end, and the last test keeps the index
    // within m_ports.
    if (error != std::errc{} || end != number.data() + number.size() || index >= m_ports.size())
        return std::nullopt;
    return index;
}

bool VirtualBackend::powerCycle(std::size_t board)
{
    const std::lock_guard lock(*m_boards);
    // The bounds test comes first and short-circuits, so a bad position returns false without
    // touching a port; the skew methods below do the same.
    return board < m_ports.size() && m_ports[board]->powerCycle();
}

std::optional<VideoSkews> VirtualBackend::readVideoSkews(std::size_t board)
{
    const std::lock_guard lock(*m_boards);
    return board < m_ports.size() ? m_ports[board]->readVideoSkews() : std::nullopt;
}

bool VirtualBackend::writeVideoSkews(std::size_t board, const VideoSkews& skews)
{
    const std::lock_guard lock(*m_boards);
    return board < m_ports.size() && m_ports[board]->writeVideoSkews(skews);
}

bool VirtualBackend::saveVideoSkews(std::size_t board)
{
    const std::lock_guard lock(*m_boards);
    return board < m_ports.size() && m_ports[board]->saveVideoSkews();
}

// Null covers both a position past the end and a port without firmware. The pointer is not an
// owning one: the firmware belongs to the port.
const VirtualBoard* VirtualBackend::board(std::size_t index) const
{
    return index < m_ports.size() ? m_ports[index]->firmware() : nullptr;
}

std::vector<std::string> VirtualBackend::takeWarnings()
{
    const std::lock_guard lock(*m_boards);
    return m_stateDirectory ? m_stateDirectory->takeWarnings() : std::vector<std::string>{};
}

std::vector<std::string> VirtualBackend::takeErrors()
{
    const std::lock_guard lock(*m_boards);
    return m_stateDirectory ? m_stateDirectory->takeErrors() : std::vector<std::string>{};
}

void VirtualBackend::setProblemHandler(std::function<void(const std::string&)> handler)
{
    const std::lock_guard lock(*m_boards);
    // Boards in memory have no state files to report on, so the handler is simply dropped.
    if (m_stateDirectory)
        m_stateDirectory->setProblemHandler(std::move(handler));
}

std::optional<std::string> VirtualBackend::setOwner(const OwnerLine& owner)
{
    const std::lock_guard lock(*m_boards);
    // Without a directory there is no holder to name, and the empty result counts as success.
    return m_stateDirectory ? m_stateDirectory->setOwner(owner) : std::nullopt;
}

} // namespace pelmora::emu
