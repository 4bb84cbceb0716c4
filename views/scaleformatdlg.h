// "Scale Format": the time span of the current segment, each channel's unit and the ends
// of each vertical axis. The widgets gather the values; ScaleFormat checks and applies them.
#pragma once

#include "dataview.h"
#include "scaleformat.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace qdl {

class CScaleFormatDlg : public QDialog {
    Q_OBJECT
public:
    CScaleFormatDlg(ViewDocument doc, QWidget* parent);

    // Shows a message with an OK button; tests replace it.
    std::function<void(const QString&)> m_message;

    const scale::ScaleFormat& Values() const { return m_values; }

public slots:
    void accept() override;

private:
    void ReadBack();
    void FillUnits();
    void ShowAxis();

    ViewDocument m_doc;
    scale::ScaleFormat m_values;
    int m_axis = 0;
    int m_channel = 0;
    QDateEdit* m_startDate = nullptr;
    QDateEdit* m_endDate = nullptr;
    std::array<QSpinBox*, 3> m_startTime{};
    std::array<QSpinBox*, 3> m_endTime{};
    QRadioButton* m_timeAuto = nullptr;
    QRadioButton* m_timeCustom = nullptr;
    QComboBox* m_channels = nullptr;
    QComboBox* m_units = nullptr;
    QLabel* m_axisCaption = nullptr;
    QComboBox* m_axes = nullptr;
    QLineEdit* m_minimum = nullptr;
    QLineEdit* m_maximum = nullptr;
    QRadioButton* m_verticalAuto = nullptr;
    QRadioButton* m_verticalCustom = nullptr;
};

} // namespace qdl
