// Feeds the fetch's receive path with bytes in any chunking, interleaved with watchdog
// ticks, "Get Data" and the port opening and closing. The kept text must never grow past
// what a fetch can use, the block count never past the memory, and every list built must
// format.
#include "faketimerhost.h"
#include "fetchexport.h"
#include "fetchsession.h"
#include "fuzzinput.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace qdl;
using namespace qdl::fetch;
using qdl::testing::FuzzInput;

namespace {

class Host : public IFetchHost {
public:
    std::size_t Write(std::span<const std::uint8_t> frame) override {
        if (frame.size() != kFrameLength)
            __builtin_trap();
        return frame.size();
    }
    void ShowMessage(const QString&) override {}
    void ShowHeaderText(const QString& text) override {
        if (text.isEmpty())
            __builtin_trap();
    }
    void SetProgressRange(int, int) override {}
    void SetProgress(int position) override {
        if (position < 0 || position > kBlockCount)
            __builtin_trap();
    }
    void ListBuilt(FetchBatch batch, FetchEnd) override {
        if (batch.bytes.size() > kMaxHexChars / 2)
            __builtin_trap();
        // Only the ends: formatting every row of a full memory would slow the fuzzer.
        FetchList list;
        const int rows = batch.RecordCount();
        list.Prepend(std::move(batch));
        if (rows > 0)
            for (int c = 0; c < kColumnCount; ++c)
                (void)list.Cell(rows - 1, c);
        (void)ExportText(list, std::min(rows, 4));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    Host host;
    testing::FakeTimerHost clock;
    FetchSession session(host, clock, [] { return std::time_t{1435644000}; });
    clock.SetHandler([&session](int id) { session.OnTimer(id); });
    std::vector<std::uint8_t> block(kBlockBytes);
    while (!in.Empty()) {
        switch (in.Byte() % 6) {
        case 0:
        case 1: // a delivery of 1 to 256 bytes
            session.OnReceive(in.Take(in.Byte() + 1u));
            break;
        case 2:
            clock.Advance(in.Word() % 5000);
            break;
        case 3:
            session.GetData();
            break;
        case 4:
            session.SetConnected(!session.IsConnected());
            break;
        case 5: { // 1 to 64 whole blocks of one byte value, one delivery each
            const int count = in.Byte() % 64 + 1;
            std::fill(block.begin(), block.end(), in.Byte());
            for (int i = 0; i < count; ++i)
                session.OnReceive(block);
            break;
        }
        }
        if (session.HexText().size() > kMaxHexChars || session.BlockCount() > kBlockCount)
            __builtin_trap();
    }
    return 0;
}
