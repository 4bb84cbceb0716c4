// The suite's pictures: every drawing renders at the size its window shows it, and the
// images that mark a state (hot, disabled, open, chosen) tell that state apart.
#include "graphctrldlg.h"
#include "images.h"
#include "pictures.h"

#include <QDir>
#include <QSvgRenderer>
#include <QtTest>

namespace qdl::testing {

namespace {

// Pixels that are not fully transparent.
int Inked(const QImage& image) {
    // Counts every pixel whose alpha is not zero. A fully transparent image gives 0, which the
    // empty-picture test relies on.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

// The most saturated visible pixel's saturation, 0 to 255.
int Colourfulness(const QImage& image) {
    // Pixels with alpha 64 or less are skipped, so faint edge pixels do not decide the result. A
    // grey image gives 0, since grey has no HSV saturation.
    int most = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() > 64)
                most = std::max(most, c.hsvSaturation());
        }
    return most;
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT
private slots:
    void everyDrawingRendersAtItsSize_data();
    void everyDrawingRendersAtItsSize();
    void toolImagesShowTheirState();
    void treeIconsTellFamilyAndStateApart();
    void windowIconsScaleToAnySize();
    void missingNamesGiveAnEmptyPicture();
};

// Each .svg under the :/pictures resource folder becomes one row. Requiring at least 32 files
// makes the test fail when the resources are missing, since an empty list would give zero rows and
// pass without checking anything.
void PicturesTest::everyDrawingRendersAtItsSize_data() {
    QTest::addColumn<QString>("file");
    const QStringList files = QDir(QStringLiteral(":/pictures")).entryList({"*.svg"});
    QVERIFY(files.size() >= 32);
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << f;
}

void PicturesTest::everyDrawingRendersAtItsSize() {
    QFETCH(QString, file);
    QSvgRenderer svg(QStringLiteral(":/pictures/") + file);
    QVERIFY(svg.isValid());
    // The drawing's own size is the size its window uses.
    QSize expected;
    // The expected size is chosen by the file's prefix: a "tool-" file must be 28 x 28, a "tree-"
    // file 30 x 33, and a "graph-" file 58 x 30. Other files get no size check and are only
    // rendered at their own default size.
    if (file.startsWith(QLatin1String("tool-")))
        expected = QSize(28, 28);
    else if (file.startsWith(QLatin1String("tree-")))
        expected = QSize(30, 33);
    else if (file.startsWith(QLatin1String("graph-")))
        expected = QSize(58, 30);
    if (expected.isValid())
        QCOMPARE(svg.defaultSize(), expected);
    // chopped(4) drops ".svg", so Picture is asked by base name. For example, "tool-x.svg" is
    // looked up as "tool-x".
    const QString name = file.chopped(4);
    const QImage image = Picture(name, svg.defaultSize()).toImage();
    QCOMPARE(image.size(), svg.defaultSize());
    // More than an eighth of the pixels must be inked. For a 28 x 28 tool drawing that is more
    // than 784 / 8 = 98 pixels.
    QVERIFY2(Inked(image) > image.width() * image.height() / 8, "mostly empty");
}

void PicturesTest::toolImagesShowTheirState() {
    for (int i = 0; i < kToolImageCount; ++i) {
        const QImage normal = ToolImage(i, ImageState::Normal).toImage();
        const QImage hot = ToolImage(i, ImageState::Hot).toImage();
        const QImage disabled = ToolImage(i, ImageState::Disabled).toImage();
        QCOMPARE(normal.size(), QSize(28, 28));
        QVERIFY2(normal != hot, qPrintable(ToolImageName(i, ImageState::Hot)));
        QVERIFY2(normal != disabled, qPrintable(ToolImageName(i, ImageState::Disabled)));
        // A normal image must have some pixel above 100 saturation, and a disabled one none above
        // 20. That makes the disabled look close to grey.
        QVERIFY2(Colourfulness(normal) > 100, qPrintable(ToolImageName(i, ImageState::Normal)));
        QVERIFY2(Colourfulness(disabled) < 20, "a disabled image is grey");
        // Each normal image is compared with every earlier one, so each pair is checked once and
        // no two tools share a drawing.
        for (int j = 0; j < i; ++j)
            QVERIFY(normal != ToolImage(j, ImageState::Normal).toImage());
    }
    // Image 7, the settings button's disabled look, shows nothing.
    QCOMPARE(Inked(ToolImage(7, ImageState::Normal).toImage()), 0);
    QVERIFY(ToolIcon(7).isNull());
    // The icon must hand out the Hot image for QIcon::Active and the Disabled image for
    // QIcon::Disabled at 28 x 28.
    QCOMPARE(ToolIcon(0).pixmap(28, 28, QIcon::Active).toImage(),
             ToolImage(0, ImageState::Hot).toImage());
    QCOMPARE(ToolIcon(0).pixmap(28, 28, QIcon::Disabled).toImage(),
             ToolImage(0, ImageState::Disabled).toImage());
}

void PicturesTest::treeIconsTellFamilyAndStateApart() {
    // Three families times closed and open gives six images. Each must differ from every earlier
    // one, so both the family and the state show in the picture.
    const IconPair pairs[] = {IconPair::CarbonDioxide, IconPair::Probe, IconPair::Family590};
    QList<QImage> seen;
    for (IconPair pair : pairs)
        for (bool open : {false, true}) {
            const QImage image = TreeImage(pair, open).toImage();
            QCOMPARE(image.size(), QSize(30, 33));
            QVERIFY2(!seen.contains(image), qPrintable(TreeImageName(pair, open)));
            seen << image;
        }
}

void PicturesTest::windowIconsScaleToAnySize() {
    for (const char* name : {"datalogger", "fetchbench", "document", "instrument-page"})
        for (int size : {16, 48, 256}) {
            // Four icon names at 16, 48 and 256 pixels must each come out at the asked size. More
            // than a quarter must be inked; at 256 that is more than 16384 pixels.
            const QImage image = PictureIcon(QLatin1String(name)).pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            QVERIFY2(Inked(image) > size * size / 4, name);
        }
}

void PicturesTest::missingNamesGiveAnEmptyPicture() {
    // An unknown name still yields a picture of the asked 20 x 10 size, but a fully transparent
    // one.
    const QImage none = Picture(QStringLiteral("no-such-drawing"), QSize(20, 10)).toImage();
    QCOMPARE(none.size(), QSize(20, 10));
    QCOMPARE(Inked(none), 0);
}

} // namespace qdl::testing

QTEST_MAIN(qdl::testing::PicturesTest)
#include "pictures_test.moc"
