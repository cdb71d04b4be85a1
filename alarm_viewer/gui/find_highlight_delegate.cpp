/*
 * Paints a list cell with the parts of its text that the current query finds marked in yellow. The
 * query source is asked again at each paint, so a changed query shows at the next repaint. Without
 * a query or a hit the base class paints the cell; otherwise it is built in layers: the style's
 * cell, the marks, the text.
 */
#include "alarm_viewer/gui/find_highlight_delegate.h"

#include <QApplication>
#include <QPainter>

#include "alarm_viewer/core/text_query.h"

namespace {

const QColor kSpanColour(0xFF, 0xD8, 0x40);

}  // namespace

void FindHighlightDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const std::shared_ptr<const TextQuery> query = m_query ? m_query() : nullptr;
  const QString text = index.data(Qt::DisplayRole).toString();
  // Latin-1 gives one byte per QChar, so a span's byte offsets are also positions in text; UTF-8
  // would shift them after the first accented letter.
  const QByteArray bytes = text.toLatin1();
  const std::vector<TextSpan> spans =
      query ? query->Spans(
                  std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
            : std::vector<TextSpan>{};
  if (spans.empty()) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  item.text.clear();
  const QStyle* style = item.widget != nullptr ? item.widget->style() : QApplication::style();
  // The cell without its text, then the spans' marks, then the text over them where the style
  // would have put it.
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);
  const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
  const QRect room = textRect.adjusted(margin, 0, -margin, 0);
  const QFontMetrics metrics(item.font);
  // The view's painter goes on to other cells, so the clip, pen and font set below must not
  // outlast this one.
  painter->save();
  painter->setClipRect(room);
  for (const TextSpan& span : spans) {
    // For a span at 5 of length 4, the width of the first five characters is the mark's offset and
    // that of the next four its width.
    const int start = metrics.horizontalAdvance(text.left(static_cast<qsizetype>(span.start)));
    const int width = metrics.horizontalAdvance(
        text.mid(static_cast<qsizetype>(span.start), static_cast<qsizetype>(span.length)));
    painter->fillRect(QRect(room.left() + start, room.top() + 1, width, room.height() - 2),
                      kSpanColour);
  }
  const bool selected = item.state & QStyle::State_Selected;
  // A marked span is drawn dark, also on the selection's colour.
  painter->setPen(selected ? item.palette.color(QPalette::HighlightedText)
                           : item.palette.color(QPalette::Text));
  painter->setFont(item.font);
  painter->drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                    metrics.elidedText(text, Qt::ElideRight, room.width()));
  // The whole text now stands in the highlight colour, so the spans are drawn again over it, at
  // the offsets of their marks.
  if (selected) {
    painter->setPen(item.palette.color(QPalette::Text));
    for (const TextSpan& span : spans) {
      const int start = metrics.horizontalAdvance(text.left(static_cast<qsizetype>(span.start)));
      painter->drawText(
          room.adjusted(start, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
          text.mid(static_cast<qsizetype>(span.start), static_cast<qsizetype>(span.length)));
    }
  }
  painter->restore();
}
