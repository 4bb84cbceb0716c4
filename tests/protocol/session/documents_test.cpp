// Where a finished download goes: the document it refills, or a new one that takes it.
#include "sessiondriver.h"

#include "dataloggerdoc.h"
#include "documenttarget.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// Every download ends in a document at once.
struct DocumentRig : SessionRig, FilledDocuments {
    // Each filled document and its start texts, in download order.
    std::vector<std::pair<CDataloggerDoc*, QStringList>> built;

    explicit DocumentRig(const QString& model) : SessionRig(model) {
        // The session ends each download through onEnded, and the image is built into a document
        // right away via Fill.
        documents.onEnded = [this](const DownloadResult& result) {
            ASSERT_TRUE(result.image);
            built.push_back(Fill(*result.image));
        };
    }
    // Sends 256-byte blocks from a pattern image of the given size. For a K63, 600 bytes is 100
    // samples of 6 bytes.
    void Download(std::uint32_t size = 600) {
        StartDownload(*this, size, 256);
        ServeBlocks(*this, PatternImage(size));
    }
};

// The first download opens a document. A second one from the same instrument refills that
// document: 1200 bytes gives 200 samples. Selecting serial 00002 makes the next download open a
// new document.
TEST(Documents, SameInstrumentRefillsDocumentOtherOpensNewOne) {
    DocumentRig rig(QStringLiteral("K63"));
    rig.Download();
    ASSERT_EQ(rig.docs.size(), 1u);
    CDataloggerDoc& first = *rig.docs[0];
    EXPECT_EQ(rig.target.Document(), &first);
    EXPECT_EQ(first.m_instrumentName, QStringLiteral("K63_00001"));
    EXPECT_EQ(first.SampleCount(), 100u);
    // Building the result moves the image out of the session, so the session no longer holds it.
    EXPECT_FALSE(rig.session.HoldsImage()) << "the result took the image";

    rig.Download(1200);
    EXPECT_EQ(rig.docs.size(), 1u);
    EXPECT_EQ(first.SampleCount(), 200u);
    ASSERT_EQ(rig.built.size(), 2u);
    EXPECT_EQ(rig.built[1].first, &first);
    EXPECT_EQ(rig.built[1].second.size(), 1);

    rig.SelectInstrument(QStringLiteral("K63"), QStringLiteral("00002"));
    rig.Download();
    ASSERT_EQ(rig.docs.size(), 2u);
    EXPECT_EQ(rig.target.Document(), rig.docs[1].get());
    EXPECT_EQ(rig.docs[1]->m_instrumentName, QStringLiteral("K63_00002"));
    EXPECT_EQ(first.m_instrumentName, QStringLiteral("K63_00001")) << "left alone";
    EXPECT_EQ(rig.documents.results.size(), 3u) << "one result per download";
}

// Once the target's document is closed, the target forgets it, so the next download opens a second
// document instead of refilling.
TEST(Documents, ClosedTargetIsNotRefilled) {
    DocumentRig rig(QStringLiteral("590B"));
    rig.Download();
    rig.target.OnDocumentClosed(*rig.docs[0]);
    EXPECT_EQ(rig.target.Document(), nullptr);
    rig.Download();
    EXPECT_EQ(rig.docs.size(), 2u);
}

// Without DocumentRig, the finished image stays in documents.results until a DocumentTarget fills
// a document from it.
TEST(Documents, ResultBuildsLaterAndNewDocumentGetsGraphDefaults) {
    SessionRig rig(QStringLiteral("K63"));
    StartDownload(rig, 600, 256);
    ServeBlocks(rig, PatternImage(600));
    ASSERT_EQ(rig.documents.finished, std::vector{DownloadOutcome::Ok});
    const auto image = rig.documents.results.back().image;
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image, PatternImage(600));
    EXPECT_FALSE(rig.session.HoldsImage());

    // The instrument table may be rebuilt before the new window first shows.
    rig.session.SetInstrument(nullptr);
    DocumentTarget target;
    // A fresh target has no document for this instrument yet, so nothing is refilled until Fill
    // runs.
    ASSERT_EQ(target.RefillTarget(*image), nullptr);
    CDataloggerDoc doc;
    const QStringList texts = target.Fill(doc, *image);
    EXPECT_EQ(texts.size(), 1);
    EXPECT_EQ(doc.m_instrumentName, QStringLiteral("K63_00001"));
    EXPECT_EQ(doc.SampleCount(), 100u);
    // A new document gets the grey background and the K63 axis layout.
    EXPECT_EQ(doc.m_backgroundColour, Rgb(200, 200, 200));
    EXPECT_EQ(doc.m_axisOf[1], 1) << "K63 temperature on the second axis";
    // After filling, the target offers this document for later images from the same instrument.
    EXPECT_EQ(target.RefillTarget(*image), &doc);

    // A refill keeps what the user set on the graph.
    doc.m_backgroundColour = Rgb(1, 2, 3);
    target.Fill(doc, *image);
    EXPECT_EQ(doc.m_backgroundColour, Rgb(1, 2, 3));
}

} // namespace
} // namespace qdl::testing
