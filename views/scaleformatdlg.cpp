/*
 * Lets the user set the graph's time range and the vertical scale of each axis, working on a
 * ScaleFormat copy built from the document and the graph. The channel, unit and axis combos change
 * that copy as soon as they are activated, and each typed minimum or maximum goes into it for the
 * axis chosen at that moment. The dates, times and radio choices are read from the widgets only in
 * ReadBack, at OK. accept checks the numbers, then hands the copy to Apply; a message from Apply
 * is shown and the dialog stays open.
 */
#include "scaleformatdlg.h"

#include "dataloggerdoc.h"
#include "graphstate.h"
#include "ids.h"
#include "radiofocus.h"
#include "screenfit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace qdl {

using namespace ids::scaleformat;

namespace {

// An hour, minute or second: two digits, clamped while typing (75 minutes become 59).
class TimeSpin : public QSpinBox {
public:
    TimeSpin(QWidget* parent, int max, int spinId, int editId) : QSpinBox(parent) {
        setRange(0, max);
        // The tables of ids are named entry by entry, so every lookup finds a name.
        setObjectName(ObjectName(spinId));
        lineEdit()->setObjectName(ObjectName(editId));
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

protected:
    // Empty text is Intermediate, so the field can be cleared while typing. ScaleFormat's
    // ClampedTimeText decides what is rejected and what is clamped; after clamping, the cursor
    // goes to the end of the new text.
    QValidator::State validate(QString& text, int& pos) const override {
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool ok = false;
        const QString clamped = scale::ClampedTimeText(text, maximum(), &ok);
        if (!ok)
            return QValidator::Invalid;
        if (clamped != text) {
            text = clamped;
            pos = static_cast<int>(text.size());
        }
        return QValidator::Acceptable;
    }
    int valueFromText(const QString& text) const override {
        // toInt gives 0 for text it cannot read, and the clamp keeps the value within the spin's
        // range.
        return std::clamp(text.toInt(), 0, maximum());
    }
    QString textFromValue(int v) const override {
        // Always two digits: 7 shows as "07", from 7 / 10 = 0 and 7 % 10 = 7. This holds for the
        // 0..59 range used here.
        return QString::asprintf("%d%d", v / 10, v % 10);
    }
};

QDate DateOf(const DateTime& t) {
    return QDate(t.year, t.month, t.day);
}

QString Decimals(double v) {
    // C locale with three decimals, so 2.5 shows as "2.500" whatever the system locale. The
    // textEdited handler and accept parse the edits back with the same C locale.
    return QLocale::c().toString(v, 'f', 3);
}

} // namespace

CScaleFormatDlg::CScaleFormatDlg(ViewDocument doc, QWidget* parent)
    : QDialog(parent), m_doc(doc),
      m_values(scale::ScaleFormat::FromDocument(*doc.data, *doc.graph)) {
    setObjectName(ids::graph::Name(ids::graph::kDlgScaleFormat).name);
    setWindowTitle(QStringLiteral("Scale Format"));
    // Every warning of the dialog goes through m_message: a modal box titled like the dialog, with
    // one OK button.
    m_message = [this](const QString& text) {
        QMessageBox::warning(this, windowTitle(), text, QMessageBox::Ok);
    };
    const CDataloggerDoc& data = *doc.data;

    auto* time = new QGroupBox(QStringLiteral("Time Scale"), this);
    auto* timeGrid = new QGridLayout(time);
    // Fills grid rows row and row + 1. The caption spans all six columns; below it are the date,
    // then hour, minute and second in columns 1, 3 and 5, with " :" labels in columns 2 and 4. It
    // stores the spins through spins and returns the date edit.
    auto timeRow = [&](int row, const QString& caption, Name dateId,
                       std::array<QSpinBox*, 3>& spins, std::array<int, 3> spinIds,
                       std::array<int, 3> editIds, const DateTime& t) {
        timeGrid->addWidget(new QLabel(caption, time), row, 0, 1, 6);
        auto* date = new QDateEdit(DateOf(t), time);
        date->setObjectName(dateId.name);
        date->setCalendarPopup(true);
        // The date is shown in the system locale's short format, while the dialog's numbers use
        // the C locale.
        date->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
        date->setAccessibleName(caption + QStringLiteral(": date"));
        timeGrid->addWidget(date, row + 1, 0);
        const std::array<int, 3> values{t.hour, t.minute, t.second};
        for (int i = 0; i < 3; ++i) {
            // The hour runs 0..23; the minute and second run 0..59.
            spins[i] = new TimeSpin(time, i == 0 ? 23 : 59, spinIds[i], editIds[i]);
            spins[i]->setValue(values[i]);
            spins[i]->setAccessibleName(caption + (i == 0   ? QStringLiteral(": hour")
                                                   : i == 1 ? QStringLiteral(": minute")
                                                            : QStringLiteral(": second")));
            if (i > 0)
                timeGrid->addWidget(new QLabel(QStringLiteral(" :"), time), row + 1, 2 * i);
            timeGrid->addWidget(spins[i], row + 1, 2 * i + 1);
        }
        return date;
    };
    m_startDate = timeRow(0, QStringLiteral("Start Date and Time"), kStartDate, m_startTime,
                          kStartSpins, kStartEdits, m_values.start);
    m_endDate = timeRow(2, QStringLiteral("End Date and Time"), kEndDate, m_endTime, kEndSpins,
                        kEndEdits, m_values.end);
    m_timeAuto = new QRadioButton(QStringLiteral("Auto scale"), time);
    m_timeAuto->setObjectName(Name(kTimeAuto).name);
    m_timeCustom = new QRadioButton(QStringLiteral(" Custom Scale"), time);
    m_timeCustom->setObjectName(Name(kTimeCustom).name);
    // Custom is checked before the pair is grouped, so EnterRadioGroupOnChecked starts with Custom
    // as the pair's Tab stop.
    m_timeCustom->setChecked(true);
    // Tab enters each pair on its checked button; the arrows move between them.
    const auto radioGroup = [this](QRadioButton* a, QRadioButton* b) {
        auto* group = new QButtonGroup(this);
        group->addButton(a);
        group->addButton(b);
        EnterRadioGroupOnChecked(group);
    };
    radioGroup(m_timeAuto, m_timeCustom);
    auto* timeRadios = new QHBoxLayout;
    timeRadios->addWidget(m_timeAuto);
    timeRadios->addWidget(m_timeCustom);
    timeRadios->addStretch();
    timeGrid->addLayout(timeRadios, 4, 0, 1, 6);

    auto* vertical = new QGroupBox(QStringLiteral("Vertical Scale"), this);
    auto* form = new QGridLayout(vertical);
    auto combo = [&](Name id) {
        auto* c = new QComboBox(vertical);
        c->setObjectName(id.name);
        return c;
    };
    m_channels = combo(kChannel);
    m_units = combo(kUnit);
    m_axes = combo(kAxis);
    m_axisCaption = new QLabel(QStringLiteral("Select Vertical Axis"), vertical);
    m_axisCaption->setObjectName(Name(kAxisCaption).name);
    m_minimum = new QLineEdit(vertical);
    m_minimum->setObjectName(Name(kMinimum).name);
    m_maximum = new QLineEdit(vertical);
    m_maximum->setObjectName(Name(kMaximum).name);
    const auto labelFor = [vertical](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, vertical);
        label->setBuddy(buddy);
        return label;
    };
    m_axisCaption->setBuddy(m_axes);
    form->addWidget(labelFor(QStringLiteral("Select Channel"), m_channels), 0, 0);
    form->addWidget(m_channels, 0, 1);
    form->addWidget(labelFor(QStringLiteral("Unit"), m_units), 1, 0);
    form->addWidget(m_units, 1, 1);
    form->addWidget(m_axisCaption, 2, 0);
    form->addWidget(m_axes, 2, 1);
    form->addWidget(labelFor(QStringLiteral("Minimum"), m_minimum), 3, 0);
    form->addWidget(m_minimum, 3, 1);
    form->addWidget(labelFor(QStringLiteral("Maximum"), m_maximum), 4, 0);
    form->addWidget(m_maximum, 4, 1);
    m_verticalAuto = new QRadioButton(QStringLiteral("Auto scale"), vertical);
    m_verticalAuto->setObjectName(Name(kVerticalAuto).name);
    m_verticalCustom = new QRadioButton(QStringLiteral("Custom scale"), vertical);
    m_verticalCustom->setObjectName(Name(kVerticalCustom).name);
    m_verticalCustom->setChecked(true);
    radioGroup(m_verticalAuto, m_verticalCustom);
    auto* verticalRadios = new QHBoxLayout;
    verticalRadios->addWidget(m_verticalAuto);
    verticalRadios->addWidget(m_verticalCustom);
    verticalRadios->addStretch();
    form->addLayout(verticalRadios, 5, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(Name(kOk).name);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(Name(kCancel).name);
    connect(buttons, &QDialogButtonBox::accepted, this, &CScaleFormatDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CScaleFormatDlg::reject);

    // On a small screen or at a large scale the controls scroll inside the window.
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->addWidget(time);
    layout->addWidget(vertical);
    layout->addWidget(buttons);

    // Lists: the axes (the right one only with two), the channels, channel 0's units.
    const bool twoAxes = data.AxisCount() == 2;
    m_axes->addItem(QStringLiteral("Left Vertical Axis"));
    if (twoAxes)
        m_axes->addItem(QStringLiteral("Right Vertical Axis"));
    m_axes->setVisible(twoAxes);
    m_axisCaption->setVisible(twoAxes);
    // Channels are capped at both the document's count and kRecordChannels. The combo position
    // equals the channel number, which the activated handler below relies on.
    for (int c = 0; c < data.ChannelCount() && c < kRecordChannels; ++c)
        m_channels->addItem(data.m_channelName[c]);
    FillUnits();
    ShowAxis();

    connect(m_channels, &QComboBox::activated, this, [this](int index) {
        // An index of -1 becomes channel 0.
        m_channel = std::max(index, 0);
        FillUnits();
    });
    connect(m_units, &QComboBox::activated, this, [this](int index) {
        // itemData carries the unit's index in m_unitName, not the combo position, because
        // FillUnits skips empty names. With names only at 0 and 2, item 1 carries 2.
        m_values.SelectUnit(*m_doc.data, m_channel, m_units->itemData(index).toInt());
    });
    connect(m_axes, &QComboBox::activated, this, [this](int index) {
        // Clamped to 0..1, the two entries of customMin and customMax.
        m_axis = std::clamp(index, 0, 1);
        ShowAxis();
    });
    auto custom = [this](QLineEdit* edit, bool maximum) {
        // textEdited fires on the user's typing, not on ShowAxis's setText. Text that does not
        // parse leaves the stored value as it was; accept then catches it.
        connect(edit, &QLineEdit::textEdited, this, [this, maximum](const QString& text) {
            bool ok = false;
            const double v = QLocale::c().toDouble(text.trimmed(), &ok);
            if (ok)
                (maximum ? m_values.customMax : m_values.customMin)[m_axis] = v;
        });
    };
    custom(m_minimum, false);
    custom(m_maximum, true);
    FitResizableBody(this, body);
}

void CScaleFormatDlg::FillUnits() {
    const CDataloggerDoc& data = *m_doc.data;
    m_units->clear();
    // A channel beyond the document's channels or kRecordChannels leaves the unit list empty.
    if (m_channel >= data.ChannelCount() || m_channel >= kRecordChannels)
        return;
    for (int u = 0; u < kRecordUnits; ++u)
        if (!data.m_unitName[m_channel][u].isEmpty())
            m_units->addItem(data.m_unitName[m_channel][u], u);
    // If the stored unit has no item, findData gives -1 and no unit is shown as selected.
    m_units->setCurrentIndex(m_units->findData(int(m_values.unitIndex[m_channel])));
}

void CScaleFormatDlg::ShowAxis() {
    // The edits show what OK will apply for the axis, typed values included.
    m_minimum->setText(Decimals(m_values.customMin[m_axis]));
    m_maximum->setText(Decimals(m_values.customMax[m_axis]));
}

void CScaleFormatDlg::ReadBack() {
    auto read = [](QDateEdit* date, const std::array<QSpinBox*, 3>& spins) {
        const QDate d = date->date();
        return DateTime{d.year(),          d.month(),         d.day(),
                        spins[0]->value(), spins[1]->value(), spins[2]->value()};
    };
    m_values.start = read(m_startDate, m_startTime);
    m_values.end = read(m_endDate, m_endTime);
    // 1 stands for the custom scale and 0 for the auto scale, in both choices.
    m_values.timeChoice = m_timeCustom->isChecked() ? 1 : 0;
    m_values.verticalChoice = m_verticalCustom->isChecked() ? 1 : 0;
}

void CScaleFormatDlg::accept() {
    ReadBack();
    // The edits are checked only when the custom vertical scale is chosen. The first one that does
    // not parse gets the focus, and the dialog stays open.
    for (QLineEdit* edit : {m_minimum, m_maximum}) {
        bool ok = false;
        QLocale::c().toDouble(edit->text().trimmed(), &ok);
        if (!ok && m_values.verticalChoice == 1) {
            m_message(QStringLiteral("Please enter a number."));
            edit->setFocus();
            return;
        }
    }
    // An empty message from Apply means it succeeded and the dialog may close.
    const QString message = m_values.Apply(*m_doc.data, *m_doc.graph);
    if (!message.isEmpty()) {
        m_message(message);
        return;
    }
    QDialog::accept();
}

} // namespace qdl
