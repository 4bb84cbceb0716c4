#include "textsink.h"

#include <QBuffer>
#include <QString>
#include <gtest/gtest.h>

namespace qdl {
namespace {

// Pieces of one size around the buffer's first size and its cap, so that the buffer grows,
// fills and flushes in every way; the device must get the pieces back in order.
TEST(TextSink, PiecesOfEverySizeArriveWholeAndInOrder) {
    const std::size_t sizes[] = {1, 3, 4095, 4096, 4097, (1u << 20) - 1, 1u << 20, (1u << 20) + 3};
    for (const bool wide : {true, false}) {
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(::testing::Message() << "size " << size << (wide ? " utf-16" : " utf-8"));
            QBuffer device;
            device.open(QIODevice::WriteOnly);
            TextSink sink(device, wide ? TextSink::Encoding::Utf16Le : TextSink::Encoding::Utf8);
            QString expected;
            for (int piece = 0; piece < 3; ++piece) {
                const std::string ascii(size, static_cast<char>('a' + piece));
                sink.Ascii(ascii.data(), ascii.size());
                const QString text(static_cast<qsizetype>(size / 2 + 1), QChar(0x00E9 + piece));
                sink.Text(text);
                sink.Newline();
                expected += QString::fromStdString(ascii) + text + QStringLiteral("\r\n");
            }
            ASSERT_TRUE(sink.Finish());
            const QByteArray want =
                wide ? QByteArray(reinterpret_cast<const char*>(expected.utf16()),
                                  expected.size() * 2)
                     : expected.toUtf8();
            EXPECT_TRUE(device.data() == want);
        }
    }
}

TEST(TextSink, AFailedWriteIsReported) {
    QBuffer device; // never opened: every write fails
    TextSink sink(device, TextSink::Encoding::Utf8);
    sink.Ascii("x", 1);
    EXPECT_FALSE(sink.Finish());
}

} // namespace
} // namespace qdl
