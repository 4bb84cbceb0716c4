// Where a finished download goes: the document it refills, or a new one that claims it.
#include "sessiondriver.h"

#include <gtest/gtest.h>

namespace qdl::testing {
namespace {

// Documents owned here, as the GUI's template would own them; a new one claims the
// download at once, as its graph view's first paint does.
struct DocumentRig : SessionRig {
    // The rig owns the documents, so pointers the session keeps stay valid for the whole test.
    std::vector<std::unique_ptr<CDataloggerDoc>> docs;

    explicit DocumentRig(const QString& model) : SessionRig(model) {
        // Claiming inside the hook mimics the immediate claim; a failed claim fails the test.
        documents.onNewDocument = [this] {
            docs.push_back(std::make_unique<CDataloggerDoc>());
            EXPECT_TRUE(session.ClaimNewDocument(*docs.back()));
        };
    }
    // Downloads use 256-byte blocks and the deterministic pattern image.
    void Download(std::uint32_t size = 600) {
        StartDownload(*this, size, 256);
        ServeBlocks(*this, PatternImage(size));
    }
};

TEST(Documents, SameInstrumentRefillsDocumentOtherOpensNewOne) {
    DocumentRig rig(QStringLiteral("K63"));
    rig.Download();
    ASSERT_EQ(rig.docs.size(), 1u);
    CDataloggerDoc& first = *rig.docs[0];
    EXPECT_EQ(rig.session.TargetDocument(), &first);
    EXPECT_EQ(first.m_instrumentName, QStringLiteral("K63_00001"));
    // 600 bytes give 100 samples here, and the 1200-byte download below gives 200.
    EXPECT_EQ(first.SampleCount(), 100u);
    EXPECT_FALSE(rig.session.HoldsImage()) << "released once the dataset is built";

    // The same instrument again refills the first document, so no new document is requested.
    rig.Download(1200);
    EXPECT_EQ(rig.documents.newDocumentRequests, 1);
    EXPECT_EQ(first.SampleCount(), 200u);
    ASSERT_EQ(rig.documents.built.size(), 2u);
    EXPECT_EQ(rig.documents.built[1].first, &first);
    // The second build targets the first document with a single entry.
    EXPECT_EQ(rig.documents.built[1].second.size(), 1);

    // A different serial of the same model does not match the target, so a new document opens.
    rig.SelectInstrument(QStringLiteral("K63"), QStringLiteral("00002"));
    rig.Download();
    ASSERT_EQ(rig.docs.size(), 2u);
    EXPECT_EQ(rig.session.TargetDocument(), rig.docs[1].get());
    EXPECT_EQ(rig.docs[1]->m_instrumentName, QStringLiteral("K63_00002"));
    EXPECT_EQ(first.m_instrumentName, QStringLiteral("K63_00001")) << "left alone";
}

TEST(Documents, ClosedTargetIsNotRefilled) {
    DocumentRig rig(QStringLiteral("590B"));
    rig.Download();
    // Closing the target clears the session's pointer, so the next download cannot write into a
    // closed document.
    rig.session.OnDocumentClosed(*rig.docs[0]);
    EXPECT_EQ(rig.session.TargetDocument(), nullptr);
    rig.Download();
    EXPECT_EQ(rig.docs.size(), 2u);
}

TEST(Documents, ClaimBuildsDatasetAndSetsGraphDefaultsOnce) {
    SessionRig rig(QStringLiteral("K63"));
    StartDownload(rig, 600, 256);
    ServeBlocks(rig, PatternImage(600));
    // Without a hook claiming it, the finished download stays pending.
    ASSERT_TRUE(rig.session.NewDocumentPending());
    EXPECT_TRUE(rig.session.HoldsImage()) << "kept until the new document claims it";

    // The instrument table may be rebuilt before the new window paints.
    rig.session.SetInstrument(nullptr);
    CDataloggerDoc doc;
    ASSERT_TRUE(rig.session.ClaimNewDocument(doc));
    // The instrument name still comes from the download, even though the instrument was cleared.
    EXPECT_EQ(doc.m_instrumentName, QStringLiteral("K63_00001"));
    EXPECT_EQ(doc.SampleCount(), 100u);
    // Graph defaults are set on the claiming document: a grey background and the model's axis
    // mapping.
    EXPECT_EQ(doc.m_backgroundColour, Rgb(200, 200, 200));
    EXPECT_EQ(doc.m_axisOf[1], 1) << "K63 temperature on the second axis";
    EXPECT_FALSE(rig.session.HoldsImage());
    ASSERT_EQ(rig.documents.built.size(), 1u);
    EXPECT_EQ(rig.documents.built[0].second.size(), 1);

    CDataloggerDoc other;
    // The pending download was consumed by the first claim; a second claim fails and leaves its
    // document empty.
    EXPECT_FALSE(rig.session.ClaimNewDocument(other));
    EXPECT_EQ(other.SampleCount(), 0u);
}

} // namespace
} // namespace qdl::testing
