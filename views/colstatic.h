// A small field showing one colour: filled, with a black frame one pixel inside its edge.
#pragma once

#include <QColor>
#include <QWidget>

namespace qdl {

class CCOLStatic : public QWidget {
    Q_OBJECT
public:
    explicit CCOLStatic(QWidget* parent);

    void SetColour(const QColor& colour);
    QColor Colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::black;
};

} // namespace qdl
