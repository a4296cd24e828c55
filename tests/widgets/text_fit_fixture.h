#pragma once
// What the layout checks of the views share: every visible label, button and
// tab shows its whole text, nothing sticks out of the panel it sits in, and a
// text reads on what is rendered behind it.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QVector>

class QLabel;
class QTranslator;
class QWidget;

namespace TextFit {

// One line per visible QLabel, QAbstractButton (with its indicator) or tab of
// the tree under root that is narrower than its text, and per such widget (or
// slider) that is cut by the panel around it. Empty when every text shows whole.
QStringList cutTexts(const QWidget *root);

// One line per pair of visible labels with text under root drawn over each other.
QStringList overlappingLabels(const QWidget *root);

// What is wrong with a label that shows a value: empty when it shows the whole
// text, or a head of it ending with "…" and the whole text as its tip.
QString elisionFault(const QLabel *label, const QString &whole);

// What a label puts on the screen: its text, or what its rich text renders.
QString shownText(const QLabel *label);

// The shipped Chinese translation of the client, from the build's data folder.
bool loadChinese(QTranslator &translator);

// The contrast of a text with what lies behind it, from the rendered pixels of
// its rectangle: the background is the pixel of median luminance, the text the
// pixels that stand out most from it (the strongest 0.3 %).
double renderedContrast(const QImage &image, const QRect &rect);

// The rendered pixels of the rectangle, darkest first.
QVector<QColor> pixelsByLuminance(const QImage &image, const QRect &rect);

} // namespace TextFit
