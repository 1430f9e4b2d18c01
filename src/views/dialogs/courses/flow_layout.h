#pragma once

#include <QLayout>
#include <QList>

// Lines up its widgets from left to right in their preferred sizes and wraps them onto further
// lines when the rectangle is too narrow. The contents margins only enlarge minimumSize(); the
// items are placed from the rectangle's corner.
class FlowLayout final : public QLayout
{
public:
    explicit FlowLayout(QWidget *parent = nullptr, int margin = 0, int spacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Runs the layout in the rectangle, placing the items unless dry; returns the height used.
    int do_layout(const QRect &rect, bool dry) const;

    QList<QLayoutItem *> m_items;
};
