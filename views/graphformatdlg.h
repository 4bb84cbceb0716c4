// "Graph Format": background and grid colours, the two grid switches and, per channel, the
// colour, the data line, the two alarm lines and the point marks, with a live preview.
// It edits copies; OK writes them into the dataset and, for a document that is not the
// download target, saves the data file when "Save this setting" is ticked.
#pragma once

#include "dataloggerdoc.h"
#include "dataview.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;

namespace qdl {

class CCOLStatic;

struct GraphFormat {
    Colour background = 0;
    Colour grid = 0;
    bool showHorizontal = false;
    bool showVertical = false;
    std::array<std::uint8_t, kRecordChannels> dataLine{}, highLine{}, lowLine{}, marks{};
    std::array<Colour, kRecordChannels> colour{};

    static GraphFormat FromDocument(const CDataloggerDoc& doc);
    void ApplyTo(CDataloggerDoc& doc) const;
};

class CGraphFormatDlg : public QDialog {
    Q_OBJECT
public:
    CGraphFormatDlg(ViewDocument doc, QWidget* parent);

    // The standard colour dialog; tests replace it. nullopt when cancelled.
    std::function<std::optional<QColor>()> m_pickColour;

    const GraphFormat& Values() const { return m_values; }

public slots:
    void accept() override;

private:
    void SelectChannel(int channel);
    void ReadBack();
    void Pick(CCOLStatic* field, bool channel);
    QWidget* GridPreview();
    QWidget* DataPreview();

    ViewDocument m_doc;
    GraphFormat m_values;
    int m_channel = 0;
    CCOLStatic* m_background = nullptr;
    CCOLStatic* m_grid = nullptr;
    CCOLStatic* m_channelColour = nullptr;
    QCheckBox* m_horizontal = nullptr;
    QCheckBox* m_vertical = nullptr;
    QComboBox* m_channels = nullptr;
    QCheckBox* m_dataLine = nullptr;
    QCheckBox* m_highLine = nullptr;
    QCheckBox* m_lowLine = nullptr;
    QCheckBox* m_marks = nullptr;
    QCheckBox* m_save = nullptr;
};

} // namespace qdl
