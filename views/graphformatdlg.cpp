/*
 * Runs the Graph Format dialog on a working copy of the document's display settings. GraphFormat
 * copies those settings out of the dataset and back in, and the dialog touches the dataset only on
 * OK. Per-channel check boxes write straight into the current channel's slot of m_values. The
 * shared settings (background, grid colour, the two axis switches) live in their widgets, and
 * ReadBack copies them in before a channel switch, after a colour pick, on an axis toggle and on
 * OK. Each change calls update() so the two preview boxes are drawn again from the widgets.
 */
#include "graphformatdlg.h"

#include "colstatic.h"
#include "dataloggerview.h"
#include "ids.h"
#include "qcolour.h"
#include "screenfit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace qdl {

using namespace ids::graphformat;

namespace {

// A preview box drawn by a function, in its own coordinates.
class Preview : public QWidget {
public:
    // The fixed size keeps the preview drawings, which use pixel offsets from the box's corners,
    // where the draw functions place them.
    Preview(QWidget* parent, QSize size, std::function<void(QPainter&, QRect)> draw)
        : QWidget(parent), m_draw(std::move(draw)) {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The rectangle stops one pixel short on both axes so that a one-pixel drawRect border
        // falls inside the widget: a 106 x 41 box gets (0, 0, 105, 40).
        m_draw(p, QRect(0, 0, width() - 1, height() - 1));
    }

private:
    std::function<void(QPainter&, QRect)> m_draw;
};

QCheckBox* Check(QWidget* parent, Name id, const QString& text) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(id.name);
    return box;
}

QPushButton* Dots(QWidget* parent, Name id) {
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(id.name);
    // Not an auto-default button, so giving it focus does not make Enter press it instead of OK.
    b->setAutoDefault(false);
    b->setMaximumWidth(40);
    return b;
}

CCOLStatic* Field(QWidget* parent, Name id) {
    auto* f = new CCOLStatic(parent);
    f->setObjectName(id.name);
    return f;
}

} // namespace

GraphFormat GraphFormat::FromDocument(const CDataloggerDoc& doc) {
    GraphFormat f;
    f.background = doc.m_backgroundColour;
    f.grid = doc.m_gridColour;
    // The document keeps the axis switches as numbers, and any nonzero value counts as shown.
    f.showHorizontal = doc.m_showHorizontalAxis != 0;
    f.showVertical = doc.m_showVerticalAxis != 0;
    f.dataLine = doc.m_showDataLine;
    f.highLine = doc.m_showHighAlarmLine;
    f.lowLine = doc.m_showLowAlarmLine;
    f.marks = doc.m_markPoints;
    f.colour = doc.m_channelColour;
    return f;
}

void GraphFormat::ApplyTo(CDataloggerDoc& doc) const {
    doc.m_showDataLine = dataLine;
    doc.m_showHighAlarmLine = highLine;
    doc.m_showLowAlarmLine = lowLine;
    doc.m_markPoints = marks;
    doc.m_channelColour = colour;
    doc.m_backgroundColour = background;
    doc.m_gridColour = grid;
    // Written back as exactly 1 or 0.
    doc.m_showHorizontalAxis = showHorizontal ? 1 : 0;
    doc.m_showVerticalAxis = showVertical ? 1 : 0;
}

CGraphFormatDlg::CGraphFormatDlg(ViewDocument doc, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_values(GraphFormat::FromDocument(*doc.data)) {
    setObjectName(ids::graph::Name(ids::graph::kDlgGraphFormat).name);
    setWindowTitle(QStringLiteral("Graph Format"));
    // The default chooser starts at black. A cancelled dialog returns an invalid colour, which is
    // reported as nullopt.
    m_pickColour = [this]() -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(Qt::black, this);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };
    const CDataloggerDoc& data = *doc.data;

    auto* basic = new QGroupBox(QStringLiteral("Basic Graph Format"), this);
    auto* basicGrid = new QGridLayout(basic);
    auto* backgroundButton = Dots(basic, kBackgroundButton);
    m_background = Field(basic, kBackgroundField);
    auto* gridButton = Dots(basic, kGridButton);
    m_grid = Field(basic, kGridField);
    m_horizontal = Check(basic, kHorizontalGrid, QStringLiteral("Show Horizontal Axis"));
    m_vertical = Check(basic, kVerticalGrid, QStringLiteral("Show Vertical Axis"));
    // The "..." buttons open the colour chooser of the row they sit in.
    backgroundButton->setAccessibleName(QStringLiteral("Select Background Color"));
    gridButton->setAccessibleName(QStringLiteral("Select Grid Color"));
    basicGrid->addWidget(new QLabel(QStringLiteral("Select Background Color"), basic), 0, 0);
    basicGrid->addWidget(backgroundButton, 0, 1);
    basicGrid->addWidget(m_background, 0, 2);
    basicGrid->addWidget(new QLabel(QStringLiteral("Select Grid Color"), basic), 1, 0);
    basicGrid->addWidget(gridButton, 1, 1);
    basicGrid->addWidget(m_grid, 1, 2);
    basicGrid->addWidget(m_horizontal, 2, 0);
    basicGrid->addWidget(m_vertical, 3, 0);
    basicGrid->addWidget(GridPreview(), 2, 1, 2, 2);

    auto* dataGroup = new QGroupBox(QStringLiteral("Data Graph Format"), this);
    auto* dataGrid = new QGridLayout(dataGroup);
    m_channels = new QComboBox(dataGroup);
    m_channels->setObjectName(Name(kChannel).name);
    auto* channelButton = Dots(dataGroup, kChannelButton);
    channelButton->setAccessibleName(QStringLiteral("Select Channel Color"));
    m_channelColour = Field(dataGroup, kChannelField);
    m_dataLine = Check(dataGroup, kDataLine, QStringLiteral("Show Data Line"));
    m_highLine = Check(dataGroup, kHighAlarmLine, QStringLiteral("Show High Alarm Line"));
    m_lowLine = Check(dataGroup, kLowAlarmLine, QStringLiteral("Show Low Alarm Line"));
    m_marks = Check(dataGroup, kMarkPoints, QStringLiteral("Mark Points"));
    auto* channelLabel = new QLabel(QStringLiteral("Select Channel"), dataGroup);
    channelLabel->setBuddy(m_channels);
    dataGrid->addWidget(channelLabel, 0, 0);
    dataGrid->addWidget(m_channels, 0, 1, 1, 2);
    dataGrid->addWidget(new QLabel(QStringLiteral("Select Channel Color"), dataGroup), 1, 0);
    dataGrid->addWidget(channelButton, 1, 1);
    dataGrid->addWidget(m_channelColour, 1, 2);
    dataGrid->addWidget(m_dataLine, 2, 0);
    dataGrid->addWidget(m_highLine, 3, 0);
    dataGrid->addWidget(m_lowLine, 4, 0);
    dataGrid->addWidget(m_marks, 5, 0);
    dataGrid->addWidget(DataPreview(), 2, 1, 4, 2);

    m_save = Check(this, kSaveSetting, QStringLiteral("Save this setting"));
    // The save box starts ticked but is shown and usable only for a document opened from a file.
    m_save->setChecked(true);
    m_save->setVisible(data.m_openedFromFile);
    m_save->setEnabled(data.m_openedFromFile);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(Name(kOk).name);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(Name(kCancel).name);
    connect(buttons, &QDialogButtonBox::accepted, this, &CGraphFormatDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CGraphFormatDlg::reject);

    // On a small screen or at a large scale the controls scroll inside the window.
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(basic);
    layout->addWidget(dataGroup);
    layout->addWidget(m_save);
    layout->addWidget(buttons);

    // At most kRecordChannels names are listed, which is the size of GraphFormat's per-channel
    // arrays.
    for (int c = 0; c < data.ChannelCount() && c < kRecordChannels; ++c)
        m_channels->addItem(data.m_channelName[c]);
    // These initial values are set before any handler below is connected, so filling the widgets
    // writes nothing back into m_values.
    m_background->SetColour(ToQColor(m_values.background));
    m_grid->SetColour(ToQColor(m_values.grid));
    m_horizontal->setChecked(m_values.showHorizontal);
    m_vertical->setChecked(m_values.showVertical);
    SelectChannel(0);

    // The shared settings are read back before the switch. An index of -1 (no item) falls back to
    // channel 0.
    connect(m_channels, &QComboBox::activated, this, [this](int index) {
        ReadBack();
        SelectChannel(std::max(index, 0));
    });
    // Binds a check box to one per-channel flag array through a member pointer. Toggling it stores
    // 1 or 0 in that array at the channel shown when it fires: unticking Show Data Line on channel
    // 2 sets dataLine[2] to 0.
    auto flag = [this](QCheckBox* box,
                       std::array<std::uint8_t, kRecordChannels> GraphFormat::*arr) {
        connect(box, &QCheckBox::toggled, this, [this, arr](bool on) {
            (m_values.*arr)[m_channel] = on ? 1 : 0;
            update();
        });
    };
    flag(m_dataLine, &GraphFormat::dataLine);
    flag(m_highLine, &GraphFormat::highLine);
    flag(m_lowLine, &GraphFormat::lowLine);
    flag(m_marks, &GraphFormat::marks);
    for (QCheckBox* box : {m_horizontal, m_vertical})
        connect(box, &QCheckBox::toggled, this, [this] {
            ReadBack();
            update();
        });
    connect(backgroundButton, &QPushButton::clicked, this, [this] { Pick(m_background, false); });
    connect(gridButton, &QPushButton::clicked, this, [this] { Pick(m_grid, false); });
    connect(channelButton, &QPushButton::clicked, this, [this] { Pick(m_channelColour, true); });
    FitResizableBody(this, body);
}

void CGraphFormatDlg::SelectChannel(int channel) {
    const CDataloggerDoc& data = *m_doc.data;
    // Clamped to 0..kRecordChannels - 1 so every array index below stays in range.
    m_channel = std::clamp(channel, 0, kRecordChannels - 1);
    m_channels->setCurrentIndex(m_channel);
    m_channelColour->SetColour(ToQColor(m_values.colour[m_channel]));
    // Signals are blocked while the boxes load the new channel's flags, so the loading itself does
    // not run the write-back handlers.
    const QSignalBlocker b1(m_dataLine), b2(m_highLine), b3(m_lowLine), b4(m_marks);
    m_dataLine->setChecked(m_values.dataLine[m_channel]);
    m_highLine->setChecked(m_values.highLine[m_channel]);
    m_lowLine->setChecked(m_values.lowLine[m_channel]);
    m_marks->setChecked(m_values.marks[m_channel]);
    // Alarm lines are offered only for the alarms the channel has.
    const bool low = data.m_alarmEnabled[m_channel][0] == 1;
    const bool high = data.m_alarmEnabled[m_channel][1] == 1;
    m_lowLine->setVisible(low);
    m_lowLine->setEnabled(low);
    m_highLine->setVisible(high);
    m_highLine->setEnabled(high);
    update();
}

void CGraphFormatDlg::ReadBack() {
    // Copies only the shared settings from their widgets, because the per-channel values are
    // already kept in m_values.
    m_values.background = FromQColor(m_background->Colour());
    m_values.grid = FromQColor(m_grid->Colour());
    m_values.showHorizontal = m_horizontal->isChecked();
    m_values.showVertical = m_vertical->isChecked();
}

void CGraphFormatDlg::Pick(CCOLStatic* field, bool channel) {
    // A cancelled chooser leaves the field and m_values unchanged. Background and grid colours
    // reach m_values only through ReadBack, while a channel colour is stored here directly because
    // no widget keeps one per channel.
    if (const auto colour = m_pickColour()) {
        field->SetColour(*colour);
        if (channel)
            m_values.colour[m_channel] = FromQColor(*colour);
    }
    ReadBack();
    update();
}

QWidget* CGraphFormatDlg::GridPreview() {
    auto* box = new Preview(this, {106, 41}, [this](QPainter& p, QRect a) {
        p.fillRect(a, m_background->Colour());
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(a);
        p.setPen(QPen(m_grid->Colour(), 1, Qt::DotLine));
        // The horizontal axis sample sits 10 pixels below the top. The vertical one runs through
        // the middle, at x 52 for the 105-pixel-wide rectangle.
        if (m_horizontal->isChecked())
            p.drawLine(a.left() + 1, a.top() + 10, a.right() - 1, a.top() + 10);
        const int mid = a.left() + a.width() / 2;
        if (m_vertical->isChecked())
            p.drawLine(mid, a.top() + 1, mid, a.bottom() - 1);
    });
    box->setObjectName(QStringLiteral("gridPreview"));
    return box;
}

QWidget* CGraphFormatDlg::DataPreview() {
    auto* box = new Preview(this, {106, 76}, [this](QPainter& p, QRect b) {
        p.fillRect(b, m_background->Colour());
        p.setPen(QPen(Qt::black, 1));
        p.drawRect(b);
        const QColor colour = m_channelColour->Colour();
        const int mid = b.left() + b.width() / 2;
        // In the 106 x 76 box the data line runs at y 10 from x 8 to 97, with a filled point mark
        // from (50, 8) to (54, 12) on it. The alarm lines run at y 30 (high) and y 50 (low) from x
        // 9 to 96, dash-dotted and 2 pixels wide, in the channel colour.
        if (m_dataLine->isChecked()) {
            p.setPen(QPen(colour, 1));
            p.drawLine(b.left() + 8, b.top() + 10, b.right() - 8, b.top() + 10);
            if (m_marks->isChecked()) {
                p.setBrush(colour);
                p.drawEllipse(QRect(QPoint(mid - 2, b.top() + 8), QPoint(mid + 2, b.top() + 12)));
                p.setBrush(Qt::NoBrush);
            }
        }
        p.setPen(QPen(QBrush(colour), 2, Qt::DashDotLine, Qt::SquareCap));
        if (m_highLine->isChecked())
            p.drawLine(b.left() + 9, b.top() + 30, b.right() - 9, b.top() + 30);
        if (m_lowLine->isChecked())
            p.drawLine(b.left() + 9, b.top() + 50, b.right() - 9, b.top() + 50);
    });
    box->setObjectName(QStringLiteral("dataPreview"));
    return box;
}

void CGraphFormatDlg::accept() {
    // ReadBack runs first so that the shared settings held in the widgets are part of what ApplyTo
    // writes.
    ReadBack();
    m_values.ApplyTo(*m_doc.data);
    // The display settings travel with the data file; the latest download is saved by
    // the program's own save command instead.
    const bool target = m_doc.isTarget && m_doc.isTarget();
    // Saving needs three things: the box ticked, the document not being the download target (an
    // empty isTarget counts as not the target) and a fileSave service. Otherwise only the dataset
    // in memory changes.
    if (m_save->isChecked() && !target && m_doc.fileSave)
        m_doc.fileSave();
    // graphChanged rather than changed, so the graph views redraw their pictures without every
    // view laying itself out again.
    if (m_doc.changes)
        emit m_doc.changes->graphChanged();
    QDialog::accept();
}

} // namespace qdl
