#pragma once
// FindHighlightDelegate: paints the list's cells with the spans of the find's query marked, as the
// query's own Spans find them in the cell's text. With no query (or the bar closed) a cell is
// painted as the list would paint it.

#include <QStyledItemDelegate>
#include <functional>
#include <memory>

class TextQuery;

class FindHighlightDelegate : public QStyledItemDelegate {
 public:
  using QuerySource = std::function<std::shared_ptr<const TextQuery>()>;
  FindHighlightDelegate(QObject* parent, QuerySource query)
      : QStyledItemDelegate(parent), m_query(std::move(query)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

 private:
  QuerySource m_query;
};
