// Feeds arbitrary chunk sequences, interleaved with timer ticks, commands and unplugging,
// through a session of every model. The session must never read or write out of bounds,
// never hang and always end a download it started exactly once.
#include "dataloggerdoc.h"
#include "documenttarget.h"
#include "fuzzinput.h"
#include "loggeranswers.h"
#include "sessionfakes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace qdl;
using namespace qdl::testing;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const auto models = AllModels();
    const ModelInfo& model = models[in.Byte() % models.size()];
    auto rig = std::make_unique<SessionRig>(QString::fromLatin1(model.code));
    FilledDocuments filled;
    auto& docs = filled.docs;
    auto& target = filled.target;
    std::shared_ptr<const DownloadedImage> pending;
    // A finished image goes to its document at once, later or never, as a new window's
    // first view may take it.
    auto fill = [&](const DownloadedImage& image) { filled.Fill(image); };
    rig->documents.onEnded = [&](const DownloadResult& result) {
        if (!result.image)
            return;
        if (in.Byte() & 1)
            fill(*result.image);
        else
            pending = result.image;
    };

    int starts = 0;
    while (!in.Empty()) {
        switch (in.Byte() % 10) {
        case 0:
        case 1: // a raw chunk
            rig->session.OnReceive(in.Take(in.Byte() + 1u));
            break;
        case 2: // a well-formed status answer
            rig->Deliver(StatusAnswer(in.Byte(), in.Word()));
            break;
        case 3: { // a well-formed header answer of a small image
            const std::uint32_t imageSize = in.Word();
            rig->Deliver(HeaderAnswer(model, imageSize, in.Word()));
            break;
        }
        case 4:
            rig->clock.Advance(in.Word() % 5000);
            break;
        case 5:
            if (!rig->session.IsDownloading())
                ++starts;
            rig->session.OnReadData();
            break;
        case 6:
            rig->session.OnDeviceRemoval();
            break;
        case 7: {
            const auto frame = in.Take(static_cast<std::size_t>(model.frameLength));
            rig->session.SendSettings(frame);
            break;
        }
        case 8:
            if (!docs.empty() && (in.Byte() & 1)) {
                target.OnDocumentClosed(*docs.back());
                docs.pop_back();
            } else if (pending) {
                fill(*std::exchange(pending, nullptr));
            }
            break;
        case 9:
            rig->port.open = !rig->port.open;
            rig->session.OnInstrumentOpened();
            break;
        }
    }
    // Every download started ends once no later than its last repeat or an unplugging.
    rig->session.OnDeviceRemoval();
    if (rig->documents.finished.size() != static_cast<std::size_t>(starts))
        __builtin_trap();
    return 0;
}
