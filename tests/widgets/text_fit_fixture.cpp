/*
 * Measures laid-out widgets and rendered images and reports problems as lines of text, so that a
 * test can compare the result with an empty list and show the offenders when it fails. The size
 * checks walk the widget tree under a root, work out the room each kind of widget leaves for its
 * text and compare it with the font's metrics; they need the widgets shown, since hidden ones are
 * skipped. The contrast check works on pixels alone: it sorts them by luminance and takes its
 * background and text from positions in that order.
 */
#include "text_fit_fixture.h"

#include "widgets/TextContrast.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>

#include <algorithm>

namespace {

// Gives the class name, with the object name after a # when there is one, as in QLabel#title.
QString describe(const QWidget *widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        name += QLatin1Char('#') + widget->objectName();
    return name;
}

// Lines break only at explicit newlines here, so the result is the width the text needs without
// any wrapping.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The ampersand marks a mnemonic and takes no width of its own on the screen, so it must not be
// measured.
QString plain(QString text)
{
    text.remove(QLatin1Char('&'));
    return text;
}

// The room a button leaves for its text: check boxes and radio buttons give
// part of their width to the indicator.
int textRoom(const QAbstractButton *button)
{
    // For example, a check box 100 px wide with a 16 px indicator and a 6 px gap leaves 78 px for
    // its text.
    int room = button->contentsRect().width();
    if (qobject_cast<const QCheckBox *>(button) || qobject_cast<const QRadioButton *>(button)) {
        const bool check = qobject_cast<const QCheckBox *>(button);
        QStyle *style = button->style();
        room -= style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr,
                                   button);
        room -= style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                                   nullptr, button);
    } else if (auto *tool = qobject_cast<const QToolButton *>(button)) {
        // Only an icon beside the text takes width from it; with the text under the icon both have
        // the full width.
        if (tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon && !tool->icon().isNull())
            room -= tool->iconSize().width();
    } else if (!button->icon().isNull()) {
        room -= button->iconSize().width();
    }
    return room;
}

// The width the style leaves for a tab's text, after the tab's padding.
int tabTextRoom(const QTabBar *tabs, int index)
{
    // The option is filled by hand because the tab bar's own method for it is protected. The style
    // may use any of these values to place the text, the selected state and the tab's position in
    // the row included.
    QStyleOptionTab option;
    option.initFrom(tabs);
    option.rect = tabs->tabRect(index);
    option.text = tabs->tabText(index);
    option.shape = tabs->shape();
    option.documentMode = tabs->documentMode();
    option.iconSize = tabs->iconSize();
    option.icon = tabs->tabIcon(index);
    if (index == tabs->currentIndex())
        option.state |= QStyle::State_Selected;
    if (index == 0)
        option.position = tabs->count() == 1 ? QStyleOptionTab::OnlyOneTab : QStyleOptionTab::Beginning;
    else
        option.position = index == tabs->count() - 1 ? QStyleOptionTab::End : QStyleOptionTab::Middle;
    return tabs->style()->subElementRect(QStyle::SE_TabBarTabText, &option, tabs).width();
}

// Whether the widget is cut by one of the panels around it (up to its window).
// Contents of scroll areas may lie outside their viewport: they scroll.
const QWidget *cuttingAncestor(const QWidget *widget)
{
    // The rectangle starts in the widget's own coordinates and is moved by each child's position
    // into those of the next parent. A widget 20 px wide at x 90 ends at 110 and sticks out of a
    // 100 px panel.
    QRect rect = widget->rect();
    const QWidget *child = widget;
    while (!child->isWindow()) {
        const QWidget *parent = child->parentWidget();
        // This test comes before the comparison with the parent, and it ends the whole walk:
        // panels outside the scroll area are not looked at either.
        auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
        if (area && area->viewport() == parent)
            return nullptr;
        rect.translate(child->pos());
        if (!parent->rect().contains(rect))
            return parent;
        child = parent;
    }
    return nullptr;
}

} // namespace

namespace TextFit {

QStringList cutTexts(const QWidget *root)
{
    QStringList cut;
    // Text that fits exactly passes; only a room smaller than the need is reported. An empty text
    // needs no room.
    const auto check = [&cut](const QWidget *widget, const QString &text, int room) {
        if (text.isEmpty())
            return;
        const int needed = widestLine(widget->fontMetrics(), text);
        if (room < needed)
            cut << QStringLiteral("%1 \"%2\": %3 px for a text of %4 px").arg(describe(widget), text).arg(room).arg(needed);
    };
    // The root is put in the list itself, since findChildren returns only what lies below it.
    QList<const QWidget *> widgets{root};
    for (const QWidget *child : root->findChildren<QWidget *>())
        widgets << child;
    for (const QWidget *widget : qAsConst(widgets)) {
        // Hidden pages have no settled layout to judge, and child widgets that are windows of
        // their own do not sit in this one.
        if (!widget->isVisible() || widget->window() != root->window())
            continue;
        // A layout given less than it needs pushes its widgets over its panel's edges.
        if (const QLayout *layout = widget->layout(); layout) {
            const QSize needs = layout->totalMinimumSize();
            if (needs.width() > widget->width() || needs.height() > widget->height())
                cut << QStringLiteral("%1 needs %2 x %3 px, has %4 x %5")
                           .arg(describe(widget))
                           .arg(needs.width())
                           .arg(needs.height())
                           .arg(widget->width())
                           .arg(widget->height());
        }
        // Decides whether the widget goes on to the check against its ancestors. Plain containers
        // stay false and are judged by their layout alone.
        bool hasText = false;
        if (auto *label = qobject_cast<const QLabel *>(widget)) {
            // Rich text is treated as empty, because its markup would be measured as if it were
            // shown. Such a label is therefore neither measured nor checked against its ancestors.
            const QString text = label->textFormat() == Qt::RichText ? QString() : label->text();
            const int room = label->contentsRect().width() - 2 * label->margin();
            if (!label->wordWrap() && label->pixmap(Qt::ReturnByValue).isNull()) {
                hasText = !text.isEmpty();
                check(label, text, room);
            } else if (label->wordWrap() && !text.isEmpty()) {
                // A wrapped text: each of its words on a line, and all its lines
                // within the label's height.
                hasText = true;
                // Words of Chinese script break between any two characters.
                const QRegularExpression wide(QStringLiteral("[^\\x00-\\xff]"));
                for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                    // A word with a character above U+00FF can wrap inside itself, so its full
                    // width says nothing; the height check below still covers it.
                    if (!word.contains(wide))
                        check(label, word, room);
                }
                // The rectangle is far higher than a label will be, so only the width limits the
                // wrapping and the height returned is what all the lines need.
                const int lines = label->fontMetrics()
                                      .boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, text)
                                      .height();
                if (lines > label->contentsRect().height() - 2 * label->margin())
                    cut << QStringLiteral("%1 \"%2\": %3 px high for lines of %4 px")
                               .arg(describe(label), text)
                               .arg(label->contentsRect().height())
                               .arg(lines);
            }
        } else if (auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            hasText = !button->text().isEmpty();
            check(button, plain(button->text()), textRoom(button));
        } else if (auto *tabs = qobject_cast<const QTabBar *>(widget)) {
            hasText = tabs->count() > 0;
            for (int i = 0; i < tabs->count(); ++i) {
                const QRect tab = tabs->tabRect(i);
                check(tabs, plain(tabs->tabText(i)), tabTextRoom(tabs, i));
                if (!tabs->rect().contains(tab))
                    cut << QStringLiteral("%1 tab \"%2\" lies outside its bar").arg(describe(tabs), tabs->tabText(i));
            }
        } else if (qobject_cast<const QAbstractSlider *>(widget)) {
            // A slider has no text, but this sends it through the ancestor check with the rest.
            hasText = true;
        }
        if (!hasText)
            continue;
        if (const QWidget *ancestor = cuttingAncestor(widget))
            cut << QStringLiteral("%1 sticks out of %2").arg(describe(widget), describe(ancestor));
    }
    return cut;
}

QStringList overlappingLabels(const QWidget *root)
{
    QList<const QLabel *> labels;
    for (const QLabel *label : root->findChildren<QLabel *>()) {
        if (label->isVisible() && !label->text().isEmpty())
            labels << label;
    }
    // Labels can have different parents, so both rectangles are brought into the root's
    // coordinates before they are compared. The whole label counts, its blank parts too.
    const auto inRoot = [root](const QWidget *widget) { return QRect(widget->mapTo(root, QPoint()), widget->size()); };
    QStringList overlapping;
    for (int i = 0; i < labels.size(); ++i) {
        // Starting at i + 1 reports each pair once and keeps a label from being compared with
        // itself.
        for (int j = i + 1; j < labels.size(); ++j) {
            if (inRoot(labels[i]).intersects(inRoot(labels[j])))
                overlapping << QStringLiteral("\"%1\" over \"%2\"").arg(labels[i]->text(), labels[j]->text());
        }
    }
    return overlapping;
}

QString elisionFault(const QLabel *label, const QString &whole)
{
    // The width comes first, so even a label with the whole text must fit it. For "Campus" a label
    // showing "Cam…" passes when "Cam" begins the whole text and the tip is "Campus"; the tip is
    // not checked on a label that shows everything.
    const QString shown = label->text();
    if (label->fontMetrics().horizontalAdvance(shown) > label->contentsRect().width())
        return QStringLiteral("\"%1\" is wider than its label").arg(shown);
    if (shown == whole)
        return QString();
    if (!shown.endsWith(QChar(0x2026)) || !whole.startsWith(shown.chopped(1)))
        return QStringLiteral("\"%1\" is not a head of \"%2\" with an ellipsis").arg(shown, whole);
    if (label->toolTip() != whole)
        return QStringLiteral("\"%1\" has the tip \"%2\"").arg(shown, label->toolTip());
    return QString();
}

bool loadChinese(QTranslator &translator)
{
    // The environment variable must name the data folder. The function only loads the file and
    // returns false if that fails; installing the translator is left to the caller, who must keep
    // it alive while it is in use.
    const QString folder = qEnvironmentVariable("TALVEX_SHIPPED_DATA") + QStringLiteral("/language/");
    return translator.load(folder + QStringLiteral("talvex_zh_CN.qm"));
}

QVector<QColor> pixelsByLuminance(const QImage &image, const QRect &rect)
{
    // The rectangle is in the image's own pixels, which differ from widget coordinates on a scaled
    // display. The 32-bit format gives every source image the same pixel layout for the loop
    // below.
    const QImage box = image.copy(rect).convertToFormat(QImage::Format_RGB32);
    QVector<QColor> pixels;
    for (int y = 0; y < box.height(); ++y) {
        for (int x = 0; x < box.width(); ++x)
            pixels.append(QColor(box.pixel(x, y)));
    }
    std::sort(pixels.begin(), pixels.end(), [](const QColor &a, const QColor &b) {
        return TextContrast::luminance(a) < TextContrast::luminance(b);
    });
    return pixels;
}

double renderedContrast(const QImage &image, const QRect &rect)
{
    const QVector<QColor> pixels = pixelsByLuminance(image, rect);
    if (pixels.isEmpty())
        return 0;
    // The median is the background as long as the text and its soft edges cover less than half of
    // the rectangle, so the rectangle should keep close to the text without being filled by it.
    const QColor background = pixels.at(pixels.size() / 2);
    QVector<double> ratios;
    for (const QColor &pixel : pixels)
        ratios.append(TextContrast::ratio(pixel, background));
    std::sort(ratios.begin(), ratios.end(), std::greater<double>());
    // With 10000 pixels this is index 30, so the 30 strongest ratios are passed over and a few
    // stray pixels do not decide. Below 334 pixels the index is 0 and the strongest ratio is
    // taken.
    return ratios.at(ratios.size() * 3 / 1000);
}

QString shownText(const QLabel *label)
{
    // A label in AutoText mode decides by the same Qt function, so the text is read here the way
    // the label renders it.
    const bool rich = label->textFormat() == Qt::RichText
                      || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    // The document drops the tags and resolves the entities: "<b>A</b> &amp; B" comes out as "A &
    // B".
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

} // namespace TextFit
